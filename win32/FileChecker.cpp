#include "FileChecker.h"

#include <chrono>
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
  TPoster post = nullptr;
  bool announced = false; // a message for the answers in done is on its way
  bool stop = false;
  TExistsTest exists;

  // A post can fail (a full queue refuses it); the answers then wait for the next try, or
  // they would never be taken in.
  void Announce() {
    if (!announced && !done.empty()) announced = post(wnd, msg, 0, 0) != FALSE;
  }

  void Run() {
    std::unique_lock<std::mutex> l(lock);
    for (;;) {
      if (stop) return;
      Announce();
      if (queue.empty()) {
        if (announced || done.empty())
          wake.wait(l, [this] { return stop || !queue.empty(); });
        else
          wake.wait_for(l, std::chrono::milliseconds(100), [this] { return stop || !queue.empty(); });
        continue;
      }
      std::wstring path = std::move(queue.front());
      queue.pop_front();
      l.unlock();
      const bool found = exists(path);
      l.lock();
      if (stop) return;
      done.emplace_back(std::move(path), found);
    }
  }
};

TFileChecker::TFileChecker(HWND wnd, UINT msg, TExistsTest exists, TPoster post)
    : shared_(std::make_shared<TShared>()) {
  shared_->wnd = wnd;
  shared_->msg = msg;
  shared_->post = post;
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
    shared_->announced = false;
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
