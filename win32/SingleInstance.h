#pragma once
// One launcher per settings file: the first start holds a lock named after the file's path
// and a message window of the same name; a later start finds that window, hands it its
// request and ends, so that two windows never save over each other's changes.
#include <windows.h>

#include <deque>
#include <functional>
#include <string>

#include "ScopedWin.h"

class TSingleInstance {
public:
  // Takes the lock for the settings file, or learns that another process holds it.
  explicit TSingleInstance(const std::wstring& settingsFile);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // Whether this process holds the lock.
  bool First() const { return first_; }

  // In a later start: hands text to the first launcher, allowed to come to the front, and
  // returns true. While the first has no window to take it (it is starting, or ending and
  // still saving) this waits; false once the lock came free, this process holding it now.
  bool HandOver(const std::wstring& text);

  // In the first: from now on until StopListening, a later start's text goes to received,
  // on this thread, from the message loop (never inside the later start's call).
  void Listen(std::function<void(const std::wstring&)> received);
  void StopListening();

private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  std::wstring name_;
  TScopedHandle lock_;
  TScopedWindow window_;
  std::function<void(const std::wstring&)> received_;
  std::deque<std::wstring> pending_;
  bool first_ = false;
};
