#include "Forms.h"

#include <algorithm>

#include "Application.h"
#include "Errors.h"

namespace {
const UINT CM_RELEASE = WM_APP + 0x100;

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// The top-left corner of a window of this size in the middle of the screen or the desktop.
POINT CentredOrigin(bool desktop, int width, int height) {
  RECT area{};
  if (desktop)
    GetWindowRect(GetDesktopWindow(), &area);
  else
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {std::max(0L, (area.right - area.left - width) / 2), std::max(0L, (area.bottom - area.top - height) / 2)};
}

void CollectPushButtons(TControl* c, std::vector<TControl*>& out) {
  for (TControl* child : c->Children()) {
    if (child->IsPushButton()) out.push_back(child);
    CollectPushButtons(child, out);
  }
}
} // namespace

TForm::TForm() : TControl(nullptr) {}

TForm::~TForm() = default;

void TForm::Destroying() {
  if (destroyed_) return;
  destroyed_ = true;
  if (OnDestroy) Application().CallHandler([&] { OnDestroy(this); });
}

void TForm::CreateParams(TCreateParams& params) {
  params.Caption = DesignCaption;
  switch (BorderStyle) {
  case TBorderStyle::bsSingle:
    params.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    break;
  case TBorderStyle::bsDialog:
    params.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_DLGMODALFRAME;
    break;
  case TBorderStyle::bsNone:
    params.Style = WS_POPUP | WS_CLIPCHILDREN;
    break;
  }
  params.ExStyle |= WS_EX_CONTROLPARENT;
  RECT r{0, 0, ScaleToScreen(DesignClientWidth), ScaleToScreen(DesignClientHeight)};
  AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
  params.Width = r.right - r.left;
  params.Height = r.bottom - r.top;
  // Made where the first show puts it, so that showing it moves nothing.
  if (Position != TPosition::poDesigned) {
    const POINT origin = CentredOrigin(Position == TPosition::poDesktopCenter, params.Width, params.Height);
    params.X = origin.x;
    params.Y = origin.y;
  }
  // The main form is owned by the application's window, which has the taskbar entry; the
  // other forms by the main form, so that they have none.
  if (TForm* main = Application().MainForm(); main == this)
    params.WndParent = Application().Handle();
  else if (main)
    params.WndParent = main->Handle();
}

void TForm::Create() {
  Font.Height = ScaleToScreen(Font.Height);
  TCreateParams p;
  CreateParams(p);
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  const wchar_t* cls = RegisterOwnClass(ClassName(), CS_DBLCLKS, COLOR_BTNFACE, icon);
  HWND wnd = CreateWindowExW(p.ExStyle, cls, p.Caption.c_str(), p.Style, p.X, p.Y, p.Width, p.Height, p.WndParent,
                             nullptr, GetModuleHandleW(nullptr), static_cast<TControl*>(this));
  if (!wnd) throw Exception(L"ウィンドウを作成できません: " + std::wstring(ClassName()));
  BuildControls();
  if (OnCreate) Application().CallHandler([&] { OnCreate(this); });
}

void TForm::Center(bool desktop) {
  RECT r;
  GetWindowRect(Handle(), &r);
  const POINT origin = CentredOrigin(desktop, r.right - r.left, r.bottom - r.top);
  if (origin.x != r.left || origin.y != r.top)
    SetWindowPos(Handle(), nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::AdjustToChildren() {
  RECT extent{0, 0, 0, 0};
  for (TControl* c : Children()) {
    RECT r = c->BoundsRect();
    extent.right = std::max(extent.right, r.right);
    extent.bottom = std::max(extent.bottom, r.bottom);
  }
  RECT w = extent;
  AdjustWindowRectEx(&w, GetWindowLongW(Handle(), GWL_STYLE), FALSE, GetWindowLongW(Handle(), GWL_EXSTYLE));
  SetWindowPos(Handle(), nullptr, 0, 0, w.right - w.left, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show() {
  if (!shownOnce_) {
    shownOnce_ = true;
    // A failing OnShow is reported, and the form is shown all the same.
    if (OnShow) Application().CallHandler([&] { OnShow(this); });
    if (AutoSize) AdjustToChildren();
    if (Position != TPosition::poDesigned) Center(Position == TPosition::poDesktopCenter);
  }
  // The taskbar entry comes with the main form.
  if (Application().MainForm() == this && Application().Handle()) ShowWindow(Application().Handle(), SW_SHOWNOACTIVATE);
  ShowWindow(Handle(), SW_SHOW);
  if (ActiveControl && ActiveControl->CanFocus())
    ActiveControl->SetFocus();
  else if (!GetFocus() || !IsChild(Handle(), GetFocus()))
    SelectNext(true);
}

void TForm::Close() {
  if (Application().MainForm() == this)
    Application().Terminate();
  else
    ShowWindow(Handle(), SW_HIDE);
  if (ModalResult == 0) ModalResult = IDCANCEL;
}

void TForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

int TForm::ShowModal() {
  // Every other window of the thread is disabled while the question is open. The
  // application's window stays enabled: the taskbar activates it to reach the modal window.
  std::vector<HWND> disabled;
  ForEachThreadWindow([&](HWND w) {
    if (w != Handle() && w != Application().Handle() && IsWindowVisible(w) && IsWindowEnabled(w)) disabled.push_back(w);
  });
  for (HWND w : disabled) EnableWindow(w, FALSE);
  ModalResult = 0;
  Show();
  SetForegroundWindow(Handle());
  MSG msg;
  while (ModalResult == 0) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(int(msg.wParam));
      if (ModalResult == 0) ModalResult = IDCANCEL;
      break;
    }
    Application().HandleMessage(msg);
  }
  for (HWND w : disabled) EnableWindow(w, TRUE);
  ShowWindow(Handle(), SW_HIDE);
  return ModalResult;
}

TControl* TForm::FindButton(bool (TControl::*role)() const) const {
  std::vector<TControl*> buttons;
  CollectPushButtons(const_cast<TForm*>(this), buttons);
  for (TControl* b : buttons)
    if ((b->*role)()) return b;
  return nullptr;
}

void TForm::FocusChanged(TControl* focused) {
  lastFocus_ = focused->Handle();
  std::vector<TControl*> buttons;
  CollectPushButtons(this, buttons);
  const bool onButton = focused->IsPushButton();
  for (TControl* b : buttons) b->ShowAsDefault(onButton ? b == focused : b->IsDefault());
}

void TForm::SelectNext(bool forward) {
  std::vector<TControl*> stops;
  CollectTabStops(stops);
  std::erase_if(stops, [](TControl* c) { return !c->CanFocus(); });
  if (stops.empty()) return;
  HWND focus = GetFocus();
  auto at = std::find_if(stops.begin(), stops.end(), [&](TControl* c) { return c->Handle() == focus; });
  if (at == stops.end()) // the focus is inside a stop, such as the edit of a combo box
    at = std::find_if(stops.begin(), stops.end(), [&](TControl* c) { return IsChild(c->Handle(), focus); });
  size_t i;
  if (at == stops.end())
    i = forward ? 0 : stops.size() - 1;
  else
    i = (size_t(at - stops.begin()) + (forward ? 1 : stops.size() - 1)) % stops.size();
  stops[i]->TabTarget()->SetFocus();
}

bool TForm::DialogKey(TControl* focused, UINT vk) {
  if (focused && focused->WantsKey(vk)) return false;
  switch (vk) {
  case VK_TAB:
    if (KeyDown(VK_MENU)) return false;
    if (KeyDown(VK_CONTROL)) {
      for (TControl* c = focused; c; c = c->Parent())
        if (c->CtrlTab(!KeyDown(VK_SHIFT))) return true;
      return false;
    }
    SelectNext(!KeyDown(VK_SHIFT));
    return true;
  case VK_RETURN:
  case VK_ESCAPE: {
    // Enter presses the focused push button, else the default one; Esc the cancel button.
    TControl* button = vk == VK_ESCAPE                      ? CancelButton()
                       : focused && focused->IsPushButton() ? focused
                                                            : DefaultButton();
    if (!button || !button->CanFocus()) return false;
    button->Press();
    return true;
  }
  case VK_UP:
  case VK_LEFT:
    return focused && focused->ArrowKey(-1);
  case VK_DOWN:
  case VK_RIGHT:
    return focused && focused->ArrowKey(1);
  }
  return false;
}

bool TForm::PreTranslateMessage(MSG& msg) {
  TControl* focused = FromHandle(GetFocus());
  if (focused && focused->Form() != this) focused = nullptr;
  switch (msg.message) {
  case WM_KEYDOWN:
    return DialogKey(focused, UINT(msg.wParam));
  case WM_SYSCHAR:
    return DialogChar(wchar_t(msg.wParam));
  case WM_CHAR:
    // On a button a plain letter works like its accelerator, as in any dialog.
    if (focused && focused->IsButton() && msg.wParam > L' ') return DialogChar(wchar_t(msg.wParam));
    return false;
  }
  return false;
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case WM_CLOSE:
    Close();
    return 0;
  case WM_SYSCOMMAND:
    // The main form has no taskbar entry of its own: minimising it minimises the application.
    if ((wp & 0xFFF0) == SC_MINIMIZE && Application().MainForm() == this) {
      Application().Minimize();
      return 0;
    }
    break;
  case WM_ACTIVATE:
    // Give the focus back to the control that had it when the window was left.
    if (LOWORD(wp) != WA_INACTIVE && lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) {
      ::SetFocus(lastFocus_);
      return 0;
    }
    break;
  default:
    if (msg == CM_RELEASE) {
      Application().Destroy(this);
      return 0;
    }
  }
  return TControl::WndProc(msg, wp, lp);
}
