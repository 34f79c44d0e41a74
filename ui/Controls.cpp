#include "Controls.h"

#include <algorithm>
#include <unordered_map>

#include "ErrorBox.h"
#include "ScreenCursor.h"
#include "Errors.h"
#include "ScopedWin.h"

namespace {
// The windows we made and their controls. A window is ours only if it is in here: other
// windows on our thread (an input method's, say) keep their own values in their user data.
// Every message looks its window up, and unlike a window property this costs no trip to the
// window server under Wine.
std::unordered_map<HWND, TControl*>& OwnWindows() {
  static std::unordered_map<HWND, TControl*> windows;
  return windows;
}
} // namespace

void ForEachThreadWindow(const std::function<void(HWND)>& visit) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        (*reinterpret_cast<const std::function<void(HWND)>*>(p))(w);
        return TRUE;
      },
      LPARAM(&visit));
}

bool SentFromAnotherThread() { return InSendMessageEx(nullptr) != ISMEX_NOSEND; }

int ScreenPixelsPerInch() {
  static const int ppi = [] {
    const TWindowDC screen(nullptr);
    const int v = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return v > 0 ? v : 96;
  }();
  return ppi;
}

RECT ScaleTo(const RECT& design, int pixelsPerInch) {
  const int left = ScaleTo(design.left, pixelsPerInch), top = ScaleTo(design.top, pixelsPerInch);
  return {left, top, left + ScaleTo(design.right - design.left, pixelsPerInch),
          top + ScaleTo(design.bottom - design.top, pixelsPerInch)};
}

namespace {
// Windows 10 (1607) and later know a density for each monitor; the program runs on earlier
// ones too, so the calls are looked up rather than linked.
template <class F> F User32Call(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}
} // namespace

int WindowPixelsPerInch(HWND wnd) {
  static const auto call = User32Call<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  return call ? int(call(wnd)) : 0;
}

void ClientToWindowRect(RECT& r, DWORD style, DWORD exStyle, int pixelsPerInch) {
  static const auto call = User32Call<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  if (!call || !call(&r, style, FALSE, exStyle, UINT(pixelsPerInch))) AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

int SystemMetricAt(int index, int pixelsPerInch) {
  static const auto call = User32Call<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  return call ? call(index, UINT(pixelsPerInch)) : MulDiv(GetSystemMetrics(index), pixelsPerInch, ScreenPixelsPerInch());
}

bool IsAccel(wchar_t ch, const std::wstring& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    return CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(caption[i + 1]))) ==
           CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)));
  }
  return false;
}

TControl::TControl(TControl* parent) : parent_(parent) {
  if (!parent_) return;
  parent_->children_.push_back(this);
  if (parent_->hasNextChild_) {
    parent_->hasNextChild_ = false;
    TakePlace(parent_->nextChild_);
    hasDesign96_ = parent_->nextByDesign_;
    design96_ = parent_->nextChild96_;
  }
}

void TControl::PlaceNextChild(int left, int top, int width, int height) {
  nextChild_ = {left, top, left + width, top + height};
  hasNextChild_ = true;
  nextByDesign_ = false;
}

void TControl::PlaceNextChildByDesign(int left, int top, int width, int height) {
  nextChild96_ = {left, top, left + width, top + height};
  nextChild_ = ScaleTo(nextChild96_, PixelsPerInch());
  hasNextChild_ = true;
  nextByDesign_ = true;
}

int TControl::PixelsPerInch() const {
  const TControl* root = this;
  while (root->parent_) root = root->parent_;
  return root->pixelsPerInch_ ? root->pixelsPerInch_ : ScreenPixelsPerInch();
}

TControl::~TControl() {
  owned_.clear();
  DestroyHandle();
  if (parent_) std::erase(parent_->children_, this);
}

void TControl::DestroyHandle() {
  if (!handle_) return;
  OwnWindows().erase(handle_);
  if (systemProc_) SetWindowLongPtrW(handle_, GWLP_WNDPROC, LONG_PTR(systemProc_));
  systemProc_ = nullptr;
  HWND h = handle_;
  handle_ = nullptr;
  DestroyWindow(h);
}

TControl* TControl::Root() {
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

TForm* TControl::Form() const { return const_cast<TControl*>(this)->Root()->AsForm(); }

TControl* TControl::FindChild(const std::wstring& name) const {
  for (TControl* c : children_) {
    if (c->Name == name) return c;
    if (TControl* found = c->FindChild(name)) return found;
  }
  return nullptr;
}

TControl* TControl::FromHandle(HWND wnd) {
  const auto& windows = OwnWindows();
  const auto it = windows.find(wnd);
  return it == windows.end() ? nullptr : it->second;
}

const wchar_t* TControl::RegisterOwnClass(const wchar_t* name, UINT style, int backgroundColor, const wchar_t* icon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, name, &wc)) return name;
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = StaticProc;
  wc.hInstance = instance;
  static const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.hCursor = arrow;
  wc.hbrBackground = backgroundColor >= 0 ? HBRUSH(INT_PTR(backgroundColor + 1)) : nullptr;
  wc.hIcon = icon ? LoadIconW(instance, icon) : nullptr;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
  return name;
}

void TControl::CreateHandle(const wchar_t* windowClass, DWORD style, DWORD exStyle, const std::wstring& text) {
  HWND parentWnd = parent_ ? parent_->handle_ : nullptr;
  if (parent_) style |= WS_CHILD | WS_CLIPSIBLINGS;
  RECT r = design_;
  HWND wnd = CreateWindowExW(exStyle, windowClass, text.c_str(), style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parentWnd, nullptr, GetModuleHandleW(nullptr), this);
  if (!wnd) throw Exception(L"ウィンドウを作成できません: " + std::wstring(windowClass));
  // The system puts a new child under its siblings; ours stack in creation order, the later
  // on top, so that a control created after a growing neighbour stays in sight. A first
  // child has none to stack on; a layout built in one go is stacked once it is complete.
  if (parent_ && parent_->children_.size() > 1 && !Root()->stackingHeld_)
    SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A window of our own classes was taken in at its WM_NCCREATE; a system one is subclassed.
  if (FromHandle(wnd) != this) {
    handle_ = wnd;
    OwnWindows()[wnd] = this;
    systemProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(wnd, GWLP_WNDPROC, LONG_PTR(StaticProc)));
  }
  if (parent_)
    if (const TFont* font = Root()->ControlFont()) SetFont(*font);
}

LRESULT CALLBACK TControl::StaticProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  TControl* self = FromHandle(wnd);
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->handle_ = wnd;
    OwnWindows()[wnd] = self;
  }
  if (!self) return DefWindowProcW(wnd, msg, wp, lp);
  // Asked of the child first, so that no control's own pointer shows through.
  if (msg == WM_SETCURSOR && TScreenCursor::Current() && short(LOWORD(lp)) != HTERROR) {
    SetCursor(TScreenCursor::Current());
    return TRUE;
  }
  LRESULT result = 0;
  CallHandler([&] { result = self->WndProc(msg, wp, lp); });
  if (msg == WM_NCDESTROY) {
    OwnWindows().erase(wnd);
    if (self->handle_ == wnd) self->handle_ = nullptr;
  }
  return result;
}

LRESULT TControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (systemProc_) return CallWindowProcW(systemProc_, handle_, msg, wp, lp);
  return DefWindowProcW(handle_, msg, wp, lp);
}

LRESULT TControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case WM_COMMAND:
    if (lp) {
      if (TControl* child = FromHandle(HWND(lp)); child && child->parent_ == this) {
        child->Notify(HIWORD(wp));
        return 0;
      }
    }
    break;
  case WM_NOTIFY: {
    // Our controls notify from this thread; a notification from elsewhere is none of theirs.
    if (SentFromAnotherThread()) break;
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (TControl* child = FromHandle(header->hwndFrom); child && child->parent_ == this) return child->NotifyEx(header);
    break;
  }
  case WM_DRAWITEM: {
    if (SentFromAnotherThread()) break;
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    if (TControl* child = FromHandle(item->hwndItem); child && child->DrawItem(*item)) return TRUE;
    break;
  }
  case WM_SIZE:
    if (!children_.empty() && !Root()->layoutHeld_) Realign();
    break;
  case WM_SETFOCUS:
    if (TControl* root = Root(); root != this) root->FocusChanged(this);
    break;
  }
  return DefaultProc(msg, wp, lp);
}

void TControl::SetDesignBounds(int left, int top, int width, int height) {
  design96_ = {left, top, left + width, top + height};
  hasDesign96_ = true;
  TakePlace(ScaleTo(design96_, PixelsPerInch()));
  if (handle_) PlaceByDesign();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  TakePlace({left, top, left + width, top + height});
  if (handle_) PlaceByDesign();
}

void TControl::TakePlace(const RECT& bounds) {
  design_ = bounds;
  hasDesign_ = true;
  if (parent_) {
    RECT area = parent_->AlignArea();
    parentDesign_ = {area.right - area.left, area.bottom - area.top};
  }
}

namespace {
// The window's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  if (HWND p = GetParent(wnd); p && (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A window already in place is left alone: a move to where it is still costs a trip to the
// server and a round of messages.
void MoveTo(HWND wnd, const RECT& r) {
  const RECT now = PlaceOf(wnd);
  if (!EqualRect(&now, &r)) MoveWindow(wnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}
} // namespace

void TControl::PlaceByDesign() { MoveTo(handle_, design_); }

void TControl::TakeDensity(bool smaller) {
  std::vector<TControl*> placed;
  TakeDesignPlace(placed, smaller);
  // As after the controls were made: each container lays its children out for its size.
  for (TControl* c : placed)
    if (!c->children_.empty()) c->Realign();
}

// In the order of the controls' making, so that a child takes its place inside a parent that
// stands at its own design place and the anchors measure from the same start. A control whose
// contents may overflow on the way (a tab row that would grow a scroll arrow) takes the font
// first when it shrinks, its size first when it grows.
void TControl::TakeDesignPlace(std::vector<TControl*>& placed, bool smaller) {
  const TFont* font = parent_ && handle_ ? Root()->ControlFont() : nullptr;
  if (font && smaller) SetFont(*font);
  if (parent_ && handle_ && hasDesign96_) {
    TakePlace(ScaleTo(design96_, PixelsPerInch()));
    PlaceByDesign();
  }
  if (font && !smaller) SetFont(*font);
  if (handle_) DensityChanged();
  placed.push_back(this);
  for (TControl* c : children_) c->TakeDesignPlace(placed, smaller);
}

RECT TControl::AlignArea() const {
  RECT r{};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

void TControl::Realign() {
  RECT area = AlignArea();
  const int dw = (area.right - area.left), dh = (area.bottom - area.top);
  RECT client = area; // what alBottom and alRight leave for alClient
  for (TControl* c : children_) {
    if (!c->handle_ || !c->hasDesign_) continue;
    const int w = c->design_.right - c->design_.left, h = c->design_.bottom - c->design_.top;
    RECT r{};
    switch (c->Align) {
    case TAlign::alBottom:
      r = {client.left, client.bottom - h, client.right, client.bottom};
      client.bottom -= h;
      break;
    case TAlign::alRight:
      r = {client.right - w, client.top, client.right, client.bottom};
      client.right -= w;
      break;
    case TAlign::alClient:
      continue; // placed after the others took their edges
    case TAlign::alNone: {
      const int growW = dw - c->parentDesign_.cx, growH = dh - c->parentDesign_.cy;
      r = c->design_;
      if (c->Anchors & akRight) {
        if (c->Anchors & akLeft)
          r.right += growW;
        else
          OffsetRect(&r, growW, 0);
      }
      if (c->Anchors & akBottom) {
        if (c->Anchors & akTop)
          r.bottom += growH;
        else
          OffsetRect(&r, 0, growH);
      }
      OffsetRect(&r, area.left, area.top);
      break;
    }
    }
    MoveTo(c->handle_, r);
  }
  for (TControl* c : children_)
    if (c->handle_ && c->Align == TAlign::alClient) MoveTo(c->handle_, client);
}

void TControl::StackChildren() {
  stackingHeld_ = false;
  // Raised in creation order, the later ones end above every earlier one they may meet: those
  // left alone lie below all the raised ones, and meet none that came before them.
  // Places compared as designed where both have one: scaled, neighbours that only touch may
  // overlap by a pixel at one density and not at another, and the stacking would differ.
  // What Realign moves or sizes when the parent grows.
  const auto moves = [](const TControl* c) {
    return c->Align != TAlign::alNone || (c->Anchors & (akRight | akBottom)) != 0;
  };
  const auto overlap = [](const TControl* a, const TControl* b) {
    const bool designed = a->hasDesign96_ && b->hasDesign96_;
    const RECT ra = designed ? a->design96_ : a->BoundsRect(), rb = designed ? b->design96_ : b->BoundsRect();
    RECT both;
    return IntersectRect(&both, &ra, &rb) != FALSE;
  };
  for (size_t i = 1; i < children_.size(); ++i) {
    TControl* later = children_[i];
    const bool meets = moves(later) || std::any_of(children_.begin(), children_.begin() + std::ptrdiff_t(i),
                                                   [&](const TControl* e) { return moves(e) || overlap(e, later); });
    if (meets && later->handle_)
      SetWindowPos(later->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (TControl* c : children_) c->StackChildren();
}

RECT TControl::BoundsRect() const { return handle_ ? PlaceOf(handle_) : RECT{}; }

int TControl::ClientWidth() const {
  RECT r{};
  GetClientRect(handle_, &r);
  return r.right;
}

int TControl::ClientHeight() const {
  RECT r{};
  GetClientRect(handle_, &r);
  return r.bottom;
}

std::wstring TControl::Caption() const {
  std::wstring text(size_t(GetWindowTextLengthW(handle_)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(handle_, text.data(), int(text.size()))));
  return text;
}

void TControl::SetCaption(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }
bool TControl::Enabled() const { return IsWindowEnabled(handle_); }
bool TControl::HoldsFocus() const {
  HWND focus = GetFocus();
  return handle_ && focus && (focus == handle_ || IsChild(handle_, focus));
}

// A window that loses the focus by being disabled or hidden leaves it with nobody, and a form
// whose focus is nowhere gets no more Tab.
void TControl::SetEnabled(bool enabled) {
  const bool leaving = !enabled && HoldsFocus();
  EnableWindow(handle_, enabled);
  if (leaving) Root()->FocusableChanged(this);
}
bool TControl::Visible() const { return GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE; }
void TControl::SetVisible(bool visible) {
  const bool leaving = !visible && HoldsFocus();
  ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
  if (leaving) Root()->FocusableChanged(this);
}
void TControl::SetFocus() { ::SetFocus(handle_); }
bool TControl::Focused() const { return handle_ && GetFocus() == handle_; }
void TControl::Invalidate() { InvalidateRect(handle_, nullptr, TRUE); }

bool TControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->handle_ || !c->Enabled()) return false;
    if (c->parent_ && !c->Visible()) return false;
  }
  return true;
}

void TControl::SetFont(const TFont& font) { SendMessageW(handle_, WM_SETFONT, WPARAM(font.Handle()), TRUE); }

bool TControl::DialogChar(wchar_t ch) {
  for (bool labels : {true, false})
    for (TControl* c : children_)
      if (c->IsLabel() == labels && c->DialogChar(ch)) return true;
  return false;
}

void TControl::CollectTabStops(std::vector<TControl*>& out) {
  std::vector<TControl*> ordered;
  for (TControl* c : children_)
    if (c->TabOrder >= 0) ordered.push_back(c);
  std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->TabOrder < b->TabOrder; });
  for (TControl* c : ordered) {
    if (c->IsTabStop()) out.push_back(c);
    c->CollectTabStops(out);
  }
}
