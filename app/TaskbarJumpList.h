#pragma once
// Keeps the taskbar's jump list in step with the saved projects in progress. Written on a
// thread of its own: setting up COM can take a second (under Wine), and the close must not
// wait for it; the object waits for the thread when it goes.
#include <map>
#include <string>
#include <thread>
#include <vector>

class TTaskbarJumpList {
public:
  TTaskbarJumpList() = default;
  ~TTaskbarJumpList();
  TTaskbarJumpList(const TTaskbarJumpList&) = delete;
  TTaskbarJumpList& operator=(const TTaskbarJumpList&) = delete;

  // exe: the program the links start.
  void Write(const std::wstring& exe, const std::vector<std::wstring>& actives,
             const std::map<std::wstring, std::wstring>& versions);

private:
  std::thread writer_;
};
