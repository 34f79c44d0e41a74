#pragma once
// Answering the program's modal windows as a user at another desk would: a thread of its own
// finds the window while the test's thread is inside it, reads it and presses its buttons.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// The first visible top-level window of this process with the class, within the time.
inline HWND WaitForWindow(const wchar_t* cls, DWORD timeoutMs = 10000, HWND except = nullptr) {
  const DWORD start = GetTickCount();
  do {
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, cls, nullptr))) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == GetCurrentProcessId() && w != except && IsWindowVisible(w)) return w;
    }
    Sleep(20);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

inline std::wstring WindowText(HWND w) {
  std::wstring text(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(w, text.data(), int(text.size()))));
  return text;
}

// A user at another desk: waits on a thread of its own for a window of the class to show,
// then answers it (the test's thread is inside the dialog meanwhile). Clicks that open a
// further dialog must be posted, or the answer would wait for that one too.
class TDialogUser {
public:
  TDialogUser(const wchar_t* cls, std::function<void(HWND)> answer, DWORD timeoutMs = 10000)
      : thread_([this, cls, answer, timeoutMs] {
          if (HWND w = WaitForWindow(cls, timeoutMs)) {
            Sleep(200); // let the dialog finish its start-up (selection, focus)
            seen = true;
            answer(w);
          }
        }) {}
  ~TDialogUser() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> seen{false};

private:
  std::thread thread_;
};

inline void Press(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
