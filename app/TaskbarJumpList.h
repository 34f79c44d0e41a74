#pragma once
// Keeps the taskbar's jump list in step with the saved projects in progress. Written on a
// thread of its own after the save: setting up COM can take a second (under Wine), and a shell
// that does not answer would hold whatever waited for it. The window never waits for it; the
// program's end gives it a bounded time (Finish) and then ends whatever the writer does.
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

class TTaskbarJumpList {
public:
  // Writes one list (appId: the list's owner, empty for the process's own; exe: the program
  // the links start); the system's destination list unless a test gives its own.
  using TWrite = std::function<void(const std::wstring& appId, const std::wstring& exe,
                                    const std::vector<std::wstring>& actives,
                                    const std::map<std::wstring, std::wstring>& versions)>;

  explicit TTaskbarJumpList(std::wstring appId, TWrite write = SystemWrite);
  // A writer still running is left to the process's end.
  ~TTaskbarJumpList();
  TTaskbarJumpList(const TTaskbarJumpList&) = delete;
  TTaskbarJumpList& operator=(const TTaskbarJumpList&) = delete;

  void Write(const std::wstring& exe, const std::vector<std::wstring>& actives,
             const std::map<std::wstring, std::wstring>& versions);
  // Waits for the writer at most limitMs; whether it is done (true when none was started).
  bool Finish(unsigned limitMs);

  static void SystemWrite(const std::wstring& appId, const std::wstring& exe, const std::vector<std::wstring>& actives,
                          const std::map<std::wstring, std::wstring>& versions);

private:
  std::wstring appId_;
  TWrite write_;
  std::thread writer_;
  std::future<void> done_;
};
