#pragma once
// A pointer shown over every window of the program while something runs, whatever each
// window would show: the application-starting one while a launch waits for the program.
#include <windows.h>

class TScreenCursor {
public:
  // A system cursor (IDC_...), shown at once where the pointer is over a window of ours.
  explicit TScreenCursor(LPCWSTR id);
  // Each window shows its own pointer again.
  ~TScreenCursor();
  TScreenCursor(const TScreenCursor&) = delete;
  TScreenCursor& operator=(const TScreenCursor&) = delete;

  // The pointer our windows show now; nullptr when each shows its own.
  static HCURSOR Current();

private:
  HCURSOR previous_;
};
