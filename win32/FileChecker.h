#pragma once
// Whether files exist, found out on a thread of its own: a path on a share that does not
// answer holds its caller for seconds, and the window that asks must go on painting and
// answering the user meanwhile. The window keeps what the thread found and paints from that.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

enum TFileState { fsUnknown, fsPresent, fsMissing };

class TFileChecker {
public:
  // The test run on the worker thread; true when the path names what the owner looks for.
  using TExistsTest = std::function<bool(const std::wstring& path)>;
  // How answers are announced: PostMessageW, unless a test fails it on purpose.
  using TPoster = BOOL(WINAPI*)(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  // Results are announced by posting msg to wnd, whose window procedure then calls Receive.
  TFileChecker(HWND wnd, UINT msg, TExistsTest exists, TPoster post = PostMessageW);
  // Never waits for a test under way: the thread finishes it alone and tells no one.
  ~TFileChecker();
  TFileChecker(const TFileChecker&) = delete;
  TFileChecker& operator=(const TFileChecker&) = delete;

  // Tests the paths again, unless a test of theirs is still to come; what is known stays
  // until the new answer arrives.
  void Check(const std::vector<std::wstring>& paths);
  void Check(const std::wstring& path) { Check(std::vector<std::wstring>{path}); }
  // Takes in the answers that have arrived; returns the paths whose state changed from what
  // they were drawn as (unknown draws as present), so that only those are painted again.
  std::unordered_set<std::wstring> Receive();
  TFileState State(const std::wstring& path) const;
  // Paths asked for whose answers have not been received yet.
  bool Pending() const { return !asked_.empty(); }

private:
  struct TShared;
  std::shared_ptr<TShared> shared_;
  std::unordered_map<std::wstring, bool> known_; // path -> exists
  std::unordered_set<std::wstring> asked_;
  bool started_ = false;
};
