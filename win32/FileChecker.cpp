#include "FileChecker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

// What the window and the worker share. The worker holds it too, so that it outlives the
// window when a slow test is still under way at the close.
struct TFileChecker::TShared {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::wstring> queue;
  std::vector<std::pair<std::wstring, bool>> done;
  HWND wnd = nullptr; // nullptr once the owner is gone: nothing is posted any more
  UINT msg = 0;
  bool stop = false;
  TExistsTest exists;

  void Run() {
    for (;;) {
      std::wstring path;
      {
        std::unique_lock<std::mutex> l(lock);
        wake.wait(l, [this] { return stop || !queue.empty(); });
        if (stop) return;
        path = std::move(queue.front());
        queue.pop_front();
      }
      const bool found = exists(path);
      std::lock_guard<std::mutex> l(lock);
      if (stop) return;
      // One message for every batch the window has not taken in yet.
      if (done.empty()) PostMessageW(wnd, msg, 0, 0);
      done.emplace_back(std::move(path), found);
    }
  }
};

TFileChecker::TFileChecker(HWND wnd, UINT msg, TExistsTest exists) : shared_(std::make_shared<TShared>()) {
  shared_->wnd = wnd;
  shared_->msg = msg;
  shared_->exists = std::move(exists);
}

TFileChecker::~TFileChecker() {
  {
    std::lock_guard<std::mutex> l(shared_->lock);
    shared_->stop = true;
    shared_->wnd = nullptr;
    shared_->queue.clear();
  }
  shared_->wake.notify_one();
}

void TFileChecker::Check(const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> fresh;
  for (const auto& p : paths)
    if (asked_.insert(p).second) fresh.push_back(p);
  if (fresh.empty()) return;
  {
    std::lock_guard<std::mutex> l(shared_->lock);
    for (auto& p : fresh) shared_->queue.push_back(std::move(p));
  }
  // The thread starts with the first question, so a window with nothing to check has none.
  if (!started_) {
    started_ = true;
    std::thread([shared = shared_] { shared->Run(); }).detach();
  }
  shared_->wake.notify_one();
}

std::unordered_set<std::wstring> TFileChecker::Receive() {
  std::vector<std::pair<std::wstring, bool>> done;
  {
    std::lock_guard<std::mutex> l(shared_->lock);
    done.swap(shared_->done);
  }
  std::unordered_set<std::wstring> changed;
  for (auto& [path, found] : done) {
    asked_.erase(path);
    auto [it, added] = known_.emplace(path, found);
    if (added ? !found : it->second != found) changed.insert(std::move(path));
    it->second = found;
  }
  return changed;
}

TFileState TFileChecker::State(const std::wstring& path) const {
  const auto it = known_.find(path);
  return it == known_.end() ? fsUnknown : it->second ? fsPresent : fsMissing;
}
