#include "HandOverWait.h"

#include <string>

#include "Forms.h"

namespace {
const wchar_t* const WindowClass = L"QuorvaneHandOverWait";
const wchar_t* const Message = L"開いている Quorvane が IDE の起動を終えるのを待っています。\n"
                               L"起動が終わると、この Quorvane が開きます。";
const int GiveUpId = IDCANCEL;
// Design pixels at 96 per inch.
const RECT Client{0, 0, 360, 96}, TextPlace{12, 12, 348, 48}, ButtonPlace{236, 60, 348, 86};
const DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The window's size at a density, its frame included.
SIZE WindowSize(int pixelsPerInch) {
  RECT r = ScaleTo(Client, pixelsPerInch);
  ClientToWindowRect(r, Style, 0, pixelsPerInch);
  return {r.right - r.left, r.bottom - r.top};
}
} // namespace

void THandOverWait::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.lpszClassName = WindowClass;
  RegisterClassExW(&wc);

  int dpi = StartPixelsPerInch(nullptr);
  const SIZE size = WindowSize(dpi);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
  window_.reset(CreateWindowExW(0, WindowClass, L"Quorvane", Style, left < 0 ? 0 : left, top < 0 ? 0 : top, size.cx,
                                size.cy, nullptr, nullptr, instance, this));
  if (!window_) return;
  text_ = CreateWindowExW(0, L"STATIC", Message, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, window_.get(), nullptr,
                          instance, nullptr);
  button_ = CreateWindowExW(0, L"BUTTON", L"待つのをやめる(&C)", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                            0, 0, 0, 0, window_.get(), HMENU(INT_PTR(GiveUpId)), instance, nullptr);
  // Made on a monitor of another density than the screen's: laid out at that one.
  if (const int made = MadePixelsPerInch(window_.get(), dpi); made != dpi) {
    dpi = made;
    const SIZE resized = WindowSize(dpi);
    SetWindowPos(window_.get(), nullptr, 0, 0, resized.cx, resized.cy, SWP_NOMOVE | SWP_NOZORDER);
  }
  LayOut(dpi);
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  SetForegroundWindow(window_.get());
  SetFocus(button_);
  UpdateWindow(window_.get());
}

void THandOverWait::LayOut(int pixelsPerInch) {
  font_.Height = -ScaleTo(12, pixelsPerInch);
  for (const auto& [child, design] : {std::pair{text_, TextPlace}, std::pair{button_, ButtonPlace}}) {
    const RECT p = ScaleTo(design, pixelsPerInch);
    MoveWindow(child, p.left, p.top, p.right - p.left, p.bottom - p.top, TRUE);
    SendMessageW(child, WM_SETFONT, WPARAM(font_.Handle()), TRUE);
  }
}

bool THandOverWait::Busy() {
  if (!window_ && !gaveUp_) Create();
  MSG msg;
  while (!gaveUp_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Enter, Esc and the button's access key, as in a dialog.
    if (window_ && IsDialogMessageW(window_.get(), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return !gaveUp_;
}

LRESULT CALLBACK THandOverWait::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Only the creation's own: another program can send a WM_NCCREATE later, its structure
  // copied across, and must neither name the object behind the window nor, through the
  // default handling, give the window the name in it.
  if (msg == WM_NCCREATE) {
    if (GetWindowLongPtrW(wnd, GWLP_USERDATA)) return TRUE;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  }
  auto* self = reinterpret_cast<THandOverWait*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  switch (msg) {
  case WM_COMMAND:
    if (self && (LOWORD(wp) == GiveUpId || LOWORD(wp) == IDOK)) self->gaveUp_ = true;
    return 0;
  case WM_CLOSE:
    if (self) self->gaveUp_ = true;
    return 0;
  case WM_DPICHANGED:
    if (int pixelsPerInch = 0; self) {
      // The density it has now: the one its font was made at.
      const int from = MulDiv(-self->font_.Height, 96, 12);
      if (RECT r{}; DensityChangeRect(wnd, from, wp, lp, pixelsPerInch, r)) {
        self->LayOut(pixelsPerInch);
        SetWindowPos(wnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}
