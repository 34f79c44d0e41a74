#include "TaskbarJumpList.h"

#include <chrono>

#include "JumpList.h"

TTaskbarJumpList::TTaskbarJumpList(std::wstring appId, TWrite write)
    : appId_(std::move(appId)), write_(std::move(write)) {}

TTaskbarJumpList::~TTaskbarJumpList() {
  if (!writer_.joinable()) return;
  if (Finish(0)) return;
  writer_.detach();
}

void TTaskbarJumpList::SystemWrite(const std::wstring& appId, const std::wstring& exe,
                                   const std::vector<std::wstring>& actives,
                                   const std::map<std::wstring, std::wstring>& versions) {
  WriteJumpList(appId, exe, actives, versions);
}

void TTaskbarJumpList::Write(const std::wstring& exe, const std::vector<std::wstring>& actives,
                             const std::map<std::wstring, std::wstring>& versions) {
  if (writer_.joinable()) writer_.join();
  // What it cannot write is no concern of the user's: the list is a convenience.
  std::packaged_task<void()> task([write = write_, appId = appId_, exe, actives, versions] {
    try {
      write(appId, exe, actives, versions);
    } catch (...) {
    }
  });
  done_ = task.get_future();
  writer_ = std::thread(std::move(task));
}

bool TTaskbarJumpList::Finish(unsigned limitMs) {
  if (!writer_.joinable()) return true;
  if (done_.wait_for(std::chrono::milliseconds(limitMs)) != std::future_status::ready) return false;
  writer_.join();
  return true;
}
