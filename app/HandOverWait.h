#pragma once
// A later start's own small window while the launcher already open is busy starting the IDE:
// it says what the later start waits for, and lets the user give up.
#include <windows.h>

#include "Graphics.h"
#include "ScopedWin.h"

class THandOverWait {
public:
  THandOverWait() = default;
  THandOverWait(const THandOverWait&) = delete;
  THandOverWait& operator=(const THandOverWait&) = delete;

  // The open launcher answered that it is busy: shows the window the first time, handles
  // what waits in the queue, and says whether to go on waiting (false once the user gave up).
  bool Busy();

private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  void Create();
  // The text and the button at a density, in the font of that density.
  void LayOut(int pixelsPerInch);

  TScopedWindow window_;
  HWND text_ = nullptr, button_ = nullptr;
  TFont font_;
  bool gaveUp_ = false;
};
