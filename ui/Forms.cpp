#include "Forms.h"

#include <algorithm>

#include "ErrorBox.h"
#include "Errors.h"
#include "MessagePump.h"
#include "WindowMessages.h"

namespace {

TFormHost* Host = nullptr;
int StartDensity = 0;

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

bool IsForeignPost(const MSG& msg) { return msg.message == WM_DPICHANGED || msg.message == WM_NOTIFY; }

void DropForeignPostsInModalLoops() {
  // Once per thread; the hook is asked only inside the system's modal loops, never in ours.
  thread_local const HHOOK hook = SetWindowsHookExW(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) CALLBACK -> LRESULT {
        if (code >= 0 && IsForeignPost(*reinterpret_cast<const MSG*>(lp))) return TRUE;
        return CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, GetCurrentThreadId());
  (void)hook;
}

bool DensityChangeRect(HWND wnd, int fromPixelsPerInch, WPARAM wp, LPARAM lp, int& pixelsPerInch, RECT& window) {
  pixelsPerInch = HIWORD(wp);
  // Windows scales from 100 % to 500 %; far beyond that, a window would reach past the
  // coordinates a screen has.
  if (pixelsPerInch < 24 || pixelsPerInch > 960 || fromPixelsPerInch <= 0) return false;
  if (!SentFromAnotherThread()) {
    window = *reinterpret_cast<const RECT*>(lp);
    return true;
  }
  GetWindowRect(wnd, &window);
  window.right = window.left + MulDiv(window.right - window.left, pixelsPerInch, fromPixelsPerInch);
  window.bottom = window.top + MulDiv(window.bottom - window.top, pixelsPerInch, fromPixelsPerInch);
  return true;
}

void SetFormHost(TFormHost* host) { Host = host; }
void SetStartPixelsPerInch(int pixelsPerInch) { StartDensity = pixelsPerInch; }

int StartPixelsPerInch(HWND owner) {
  if (StartDensity > 0) return StartDensity;
  if (const TForm* form = owner ? TForm::FromWindow(owner) : nullptr) return form->PixelsPerInch();
  return ScreenPixelsPerInch();
}

int MadePixelsPerInch(HWND wnd, int started) {
  if (StartDensity > 0) return StartDensity;
  const int actual = WindowPixelsPerInch(wnd);
  return actual > 0 ? actual : started;
}

void DispatchToForms(MSG& msg) {
  if (IsForeignPost(msg)) return;
  CallHandler([&] {
    // Only keys are the forms' to handle first; asking every message's window and focus costs
    // Wine a round trip to its server each.
    if (msg.hwnd && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
      if (TForm* form = TForm::FromWindow(GetAncestor(msg.hwnd, GA_ROOT)); form && form->PreTranslateMessage(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  });
}

TForm::TForm() : TControl(nullptr) {}

TForm::~TForm() = default;

void TForm::Destroying() {
  if (destroyed_) return;
  destroyed_ = true;
  if (OnDestroy) CallHandler([&] { OnDestroy(this); });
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
  RECT r{0, 0, Scale(DesignClientWidth), Scale(DesignClientHeight)};
  ClientToWindowRect(r, params.Style, params.ExStyle, PixelsPerInch());
  params.Width = r.right - r.left;
  params.Height = r.bottom - r.top;
  // Made where the first show puts it, so that showing it moves nothing.
  if (Position != TPosition::poDesigned) {
    const POINT origin = CentredOrigin(Position == TPosition::poDesktopCenter, params.Width, params.Height);
    params.X = origin.x;
    params.Y = origin.y;
  }
  if (Host) params.WndParent = Host->OwnerFor(*this);
}

void TForm::Create() {
  designFontHeight_ = Font.Height;
  pixelsPerInch_ = StartPixelsPerInch(Host ? Host->OwnerFor(*this) : nullptr);
  TCreateParams p;
  CreateParams(p);
  const wchar_t* cls = RegisterOwnClass(ClassName(), CS_DBLCLKS, COLOR_BTNFACE, L"MAINICON");
  HWND wnd = CreateWindowExW(p.ExStyle, cls, p.Caption.c_str(), p.Style, p.X, p.Y, p.Width, p.Height, p.WndParent,
                             nullptr, GetModuleHandleW(nullptr), static_cast<TControl*>(this));
  if (!wnd) throw Exception(L"ウィンドウを作成できません: " + std::wstring(ClassName()));
  // Made on a monitor of another density than the one guessed: laid out at that one from the start.
  // Made with a frame other than the one its density gives (Wine's is the system's at every
  // density): the client area made the designed size, which the controls are placed in.
  if (const int made = MadePixelsPerInch(wnd, pixelsPerInch_); made != pixelsPerInch_) {
    pixelsPerInch_ = made;
    SizeToDesign();
  } else if (RECT client{}; DesignClientWidth > 0 && GetClientRect(wnd, &client) &&
                            (client.right != Scale(DesignClientWidth) || client.bottom != Scale(DesignClientHeight))) {
    SizeToDesign();
  }
  Font.Height = Scale(designFontHeight_);
  BuildControls();
  if (OnCreate) CallHandler([&] { OnCreate(this); });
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
  SetClientSize(extent.right, extent.bottom);
}

void TForm::SizeToDesign() { SetClientSize(Scale(DesignClientWidth), Scale(DesignClientHeight)); }

void TForm::SetClientSize(int width, int height) {
  RECT w{0, 0, width, height};
  ClientToWindowRect(w, GetWindowLongW(Handle(), GWL_STYLE), GetWindowLongW(Handle(), GWL_EXSTYLE), PixelsPerInch());
  SetWindowPos(Handle(), nullptr, 0, 0, w.right - w.left, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Wine draws the frame of the system's density whatever the window's: the controls are laid
  // out against the client area the window really has, so that one is made the size asked.
  RECT client{};
  if (IsIconic(Handle()) || !GetClientRect(Handle(), &client)) return;
  if (client.right == width && client.bottom == height) return;
  RECT now{};
  GetWindowRect(Handle(), &now);
  SetWindowPos(Handle(), nullptr, 0, 0, now.right - now.left + width - client.right,
               now.bottom - now.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::ChangeDensity(int pixelsPerInch, const RECT& window) {
  if (pixelsPerInch <= 0) return;
  const bool smaller = pixelsPerInch < PixelsPerInch();
  pixelsPerInch_ = pixelsPerInch;
  Font.Height = Scale(designFontHeight_);
  // From the size the form was made at, so that every control lands where a form made at this
  // density puts it; the anchors then follow the window to the place asked for.
  {
    // Released whatever happens, or no later size change would lay the form out again.
    struct THold {
      bool& held;
      explicit THold(bool& h) : held(h) { held = true; }
      ~THold() { held = false; }
      THold(const THold&) = delete;
      THold& operator=(const THold&) = delete;
    } hold(layoutHeld_);
    SizeToDesign();
    TakeDensity(smaller);
  }
  if (AutoSize && shownOnce_) AdjustToChildren();
  const UINT keepSize = AutoSize ? SWP_NOSIZE : 0;
  SetWindowPos(Handle(), nullptr, window.left, window.top, window.right - window.left, window.bottom - window.top,
               SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TForm::Show() {
  if (!shownOnce_) {
    shownOnce_ = true;
    // A failing OnShow is reported, and the form is shown all the same.
    if (OnShow) CallHandler([&] { OnShow(this); });
    if (AutoSize) AdjustToChildren();
    if (Position != TPosition::poDesigned) Center(Position == TPosition::poDesktopCenter);
  }
  if (Host) Host->Showing(*this);
  if (!ActivatesWhenShown()) {
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    return;
  }
  ShowWindow(Handle(), SW_SHOW);
  if (ActiveControl && ActiveControl->CanFocus())
    ActiveControl->SetFocus();
  else if (!GetFocus() || !IsChild(Handle(), GetFocus()))
    FocusStopAfter(GetFocus(), true);
}

void TForm::Close() {
  if (ModalResult == 0) ModalResult = IDCANCEL;
  // A modal form is hidden by its loop once the windows it disabled are enabled again: hidden
  // now, while they still are disabled, it would leave the activation and the focus nowhere.
  if (modal_) return;
  if (!Host || !Host->Closing(*this)) ShowWindow(Handle(), SW_HIDE);
}

void TForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

int TForm::ShowModal() {
  // Every other window of the thread is disabled while the question is open, but the one the
  // host keeps for the taskbar to reach the modal window.
  std::vector<HWND> disabled;
  ForEachThreadWindow([&](HWND w) {
    if (w != Handle() && !(Host && Host->StaysEnabledWhileModal(w)) && IsWindowVisible(w) && IsWindowEnabled(w))
      disabled.push_back(w);
  });
  for (HWND w : disabled) EnableWindow(w, FALSE);
  ModalResult = 0;
  modal_ = true;
  Show();
  SetForegroundWindow(Handle());
  MSG msg;
  while (ModalResult == 0) {
    if (const BOOL got = GetMessageW(&msg, nullptr, 0, 0); got <= 0) {
      // A quit from outside ends the question as a cancel; the pump's handler is told of it.
      if (got == 0) HandleMessage(msg);
      ModalResult = IDCANCEL;
      break;
    }
    DispatchToForms(msg);
  }
  modal_ = false;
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

void TForm::FocusableChanged(TControl* control) { SelectNextFrom(control); }

void TForm::SelectNextFrom(TControl* from) {
  // Nothing can take it: the form keeps it, so that Enter and Esc still reach their buttons.
  if (!FocusStopAfter(from->Handle(), true)) ::SetFocus(Handle());
}

bool TForm::FocusStopAfter(HWND from, bool forward) {
  std::vector<TControl*> stops;
  CollectTabStops(stops);
  const size_t n = stops.size();
  // The tab stop that is the window, else the one that holds it (the edit of a combo box, a
  // radio button of a group); a page control holds its pages' stops, so the first look wins.
  auto at = std::find_if(stops.begin(), stops.end(), [&](TControl* c) { return c->Handle() == from; });
  if (at == stops.end())
    at = std::find_if(stops.begin(), stops.end(), [&](TControl* c) { return from && IsChild(c->Handle(), from); });
  // From outside every stop, forward starts at the first, backward at the last.
  const size_t start = at != stops.end() ? size_t(at - stops.begin()) : forward ? n - 1 : 0;
  for (size_t k = 1; k <= n; ++k)
    if (TControl* c = stops[forward ? (start + k) % n : (start + n - k) % n]; c->CanFocus()) {
      c->TabTarget()->SetFocus();
      return true;
    }
  return false;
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
    FocusStopAfter(GetFocus(), !KeyDown(VK_SHIFT));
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
  case VK_F1:
    if (!OnHelp || KeyDown(VK_MENU) || KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT)) return false;
    OnHelp(this);
    return true;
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
  case WM_SYSKEYDOWN:
    // With the focus nowhere, the keys come to the active window as system keys; Enter and Esc
    // without Alt still mean the default and cancel buttons.
    if (!GetFocus() && !(msg.lParam & (1 << 29)) && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE))
      return DialogKey(nullptr, UINT(msg.wParam));
    return false;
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
    if ((wp & 0xFFF0) == SC_MINIMIZE && Host && Host->Minimizing(*this)) return 0;
    break;
  case WM_ENABLE:
    if (wp && OnEnable) OnEnable(this);
    break;
  case WM_DPICHANGED: {
    // The density comes with the message: Windows sends it on a move to a monitor of another one.
    int pixelsPerInch = 0;
    if (RECT window{}; DensityChangeRect(Handle(), PixelsPerInch(), wp, lp, pixelsPerInch, window))
      ChangeDensity(pixelsPerInch, window);
    return 0;
  }
  case WM_ACTIVATE:
    // Give the focus back to the control that had it when the window was left, or, when that
    // one was disabled or hidden meanwhile (a button that a question's answer disabled), to
    // the next one.
    if (LOWORD(wp) != WA_INACTIVE && lastFocus_) {
      if (TControl* last = FromHandle(lastFocus_); last && last->Form() == this) {
        if (last->CanFocus())
          last->SetFocus();
        else
          SelectNextFrom(last);
        return 0;
      }
    }
    break;
  default:
    if (msg == CM_RELEASE) {
      if (Host) Host->Release(*this);
      return 0;
    }
  }
  return TControl::WndProc(msg, wp, lp);
}
