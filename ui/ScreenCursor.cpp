#include "ScreenCursor.h"

namespace {
HCURSOR Shown = nullptr;

// The window of this thread under the pointer, if it is one.
HWND OwnWindowUnderPointer() {
  POINT p;
  if (!GetCursorPos(&p)) return nullptr;
  HWND w = WindowFromPoint(p);
  return w && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() ? w : nullptr;
}

// Asks the window under the pointer which one to show, as a move of the mouse would.
void Refresh() {
  HWND w = OwnWindowUnderPointer();
  if (!w) return;
  POINT p;
  GetCursorPos(&p);
  const LRESULT hit = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(w, WM_SETCURSOR, WPARAM(w), MAKELPARAM(LOWORD(hit), WM_MOUSEMOVE));
}
} // namespace

TScreenCursor::TScreenCursor(LPCWSTR id) : previous_(Shown) {
  Shown = LoadCursorW(nullptr, id);
  Refresh();
}

TScreenCursor::~TScreenCursor() {
  Shown = previous_;
  Refresh();
}

HCURSOR TScreenCursor::Current() { return Shown; }
