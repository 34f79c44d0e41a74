#include "TaskbarJumpList.h"

#include "JumpList.h"

TTaskbarJumpList::~TTaskbarJumpList() {
  if (writer_.joinable()) writer_.join();
}

void TTaskbarJumpList::Write(const std::wstring& exe, const std::vector<std::wstring>& actives,
                             const std::map<std::wstring, std::wstring>& versions) {
  if (writer_.joinable()) writer_.join();
  // What it cannot write is no concern of the user's: the list is a convenience.
  writer_ = std::thread([exe, actives, versions] {
    try {
      WriteJumpList(exe, actives, versions);
    } catch (...) {
    }
  });
}
