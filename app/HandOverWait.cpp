#include "HandOverWait.h"

#include <string>

namespace {
const wchar_t* const WindowClass = L"QuorvaneHandOverWait";
const wchar_t* const Message = L"開いている Quorvane が IDE の起動を終えるのを待っています。\n"
                               L"起動が終わると、この Quorvane が開きます。";
const int GiveUpId = IDCANCEL;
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

  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto px = [dpi](int design) { return MulDiv(design, dpi, 96); };
  font_.Height = -px(12);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT r{0, 0, px(360), px(96)};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  window_.reset(CreateWindowExW(0, WindowClass, L"Quorvane", style, left < 0 ? 0 : left, top < 0 ? 0 : top, width,
                                height, nullptr, nullptr, instance, this));
  if (!window_) return;
  const HWND text = CreateWindowExW(0, L"STATIC", Message, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, px(12), px(12), px(336),
                                    px(36), window_.get(), nullptr, instance, nullptr);
  const HWND button =
      CreateWindowExW(0, L"BUTTON", L"待つのをやめる(&C)", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                      px(236), px(60), px(112), px(26), window_.get(), HMENU(INT_PTR(GiveUpId)), instance, nullptr);
  for (HWND child : {text, button}) SendMessageW(child, WM_SETFONT, WPARAM(font_.Handle()), FALSE);
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  SetForegroundWindow(window_.get());
  SetFocus(button);
  UpdateWindow(window_.get());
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
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(wnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  auto* self = reinterpret_cast<THandOverWait*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  switch (msg) {
  case WM_COMMAND:
    if (self && (LOWORD(wp) == GiveUpId || LOWORD(wp) == IDOK)) self->gaveUp_ = true;
    return 0;
  case WM_CLOSE:
    if (self) self->gaveUp_ = true;
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}
