#include "Application.h"

#include <commctrl.h>

#include <algorithm>

#include "MessagePump.h"
#include "WindowMessages.h"

namespace {
// Shows the taskbar entry once the main form has painted.
const UINT_PTR ShowEntryTimer = 1;

// GetAncestor's root owner stops at an owned window without WS_POPUP, such as the main form.
bool OwnedBy(HWND w, HWND owner) {
  for (HWND o = GetWindow(w, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
    if (o == owner) return true;
  return false;
}
} // namespace

TApplication& Application() {
  static TApplication app;
  return app;
}

TApplication::TApplication() {
  SetFormHost(this);
  DropForeignPostsInModalLoops();
  SetErrorBox([](const std::wstring& message) { Application().ShowException(message); });
}

void TApplication::Initialize() {
  // Waits that pump messages (the process runner's poll) hand them to the forms too.
  SetMessageHandler([](MSG& msg) { Application().HandleMessage(msg); });
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
}

std::wstring TApplication::ExeName() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void TApplication::SetMainForm(TForm* form) {
  mainForm_ = form;
  if (window_) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
  wc.lpszClassName = L"TApplication";
  RegisterClassExW(&wc);
  // A popup of no size in the middle of the screen: shown, so that it has the taskbar entry,
  // yet nothing of it can be seen. Without a thick frame nothing enlarges it.
  window_.reset(CreateWindowExW(0, wc.lpszClassName, Title.c_str(),
                                WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                nullptr, wc.hInstance, nullptr));
}

void TApplication::Adopt(std::unique_ptr<TForm> form) { forms_.push_back(std::move(form)); }

void TApplication::Destroy(TForm* form) {
  for (auto it = forms_.begin(); it != forms_.end(); ++it) {
    if (it->get() != form) continue;
    std::unique_ptr<TForm> doomed = std::move(*it);
    forms_.erase(it);
    doomed->Destroying();
    if (mainForm_ == form) {
      mainForm_ = nullptr;
      if (window_) ShowWindow(window_.get(), SW_HIDE);
    }
    return;
  }
}

void TApplication::DestroyForms() {
  // A quit that came from outside must not cut short a box that the main form's save may show.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  // Owned windows first, so that the main form's controls outlive everything that reads them.
  while (!forms_.empty()) {
    TForm* last = forms_.back().get();
    if (last == mainForm_ && forms_.size() > 1) {
      std::rotate(forms_.begin(), forms_.end() - 1, forms_.end());
      continue;
    }
    Destroy(last);
  }
  hiddenByMinimize_.clear();
  window_.reset();
}

void TApplication::HandleMessage(MSG& msg) {
  if (msg.message == WM_QUIT)
    Terminate();
  else
    DispatchToForms(msg);
}

void TApplication::Run() {
  if (mainForm_ && !terminated_) mainForm_->Show();
  MSG msg;
  while (!terminated_) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    HandleMessage(msg);
  }
  terminated_ = true;
}

void TApplication::ProcessMessages() { ::ProcessMessages(); }

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  // Wakes the loop of Run should it wait in GetMessage, as it does when the request comes in
  // a message sent from another thread. A thread message is dropped harmlessly by any other
  // loop that meets it.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

HWND TApplication::OwnerFor(const TForm& form) const {
  if (&form == mainForm_) return window_.get();
  return mainForm_ ? mainForm_->Handle() : nullptr;
}

void TApplication::Showing(TForm& form) {
  // The taskbar entry comes with the main form, once the form has painted: its window is a
  // second top-level one, and showing it first holds back the window the user waits for. A
  // timer's message comes after every paint. Without a timer the entry shows at once.
  if (&form == mainForm_ && window_ && !IsWindowVisible(window_.get()) &&
      !SetTimer(window_.get(), ShowEntryTimer, 0, nullptr))
    ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
}

bool TApplication::Closing(TForm& form) {
  if (&form != mainForm_) return false;
  Terminate();
  return true;
}

bool TApplication::Minimizing(TForm& form) {
  // The main form has no taskbar entry of its own: minimising it minimises the application.
  if (&form != mainForm_) return false;
  Minimize();
  return true;
}

void TApplication::EndSession() {
  if (mainForm_) mainForm_->Destroying();
  Terminate();
}

HWND TApplication::ActiveCandidate() const {
  HWND found = nullptr;
  ForEachThreadWindow([&](HWND w) {
    if (!found && OwnedBy(w, window_.get()) && IsWindowVisible(w) && IsWindowEnabled(w)) found = w;
  });
  return found;
}

void TApplication::Minimize() {
  if (!window_) return;
  // Windows hides the windows an owner owns while it is minimised; Wine leaves them shown.
  ForEachThreadWindow([&](HWND w) {
    if (OwnedBy(w, window_.get()) && IsWindowVisible(w)) {
      ShowWindow(w, SW_HIDE);
      hiddenByMinimize_.push_back(w);
    }
  });
  ShowWindow(window_.get(), SW_MINIMIZE);
}

void TApplication::Restore() {
  for (HWND w : hiddenByMinimize_)
    if (IsWindow(w)) ShowWindow(w, SW_SHOWNA);
  hiddenByMinimize_.clear();
  if (HWND w = ActiveCandidate()) SetActiveWindow(w);
}

LRESULT CALLBACK TApplication::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  CallHandler([&] { result = Application().HandleWindowMessage(wnd, msg, wp, lp); });
  return result;
}

LRESULT TApplication::HandleWindowMessage(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  TApplication& app = *this;
  switch (msg) {
  case WM_TIMER:
    if (wp != ShowEntryTimer) break;
    KillTimer(wnd, ShowEntryTimer);
    if (app.mainForm_ && IsWindowVisible(app.mainForm_->Handle()) && !IsWindowVisible(wnd))
      ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return 0;
  case WM_ACTIVATE:
    // The taskbar activates the window that has the entry; the user means the form. Passed on
    // once this activation is over: Wine undoes one made inside it for another program.
    if (LOWORD(wp) != WA_INACTIVE) PostMessageW(wnd, CM_PASSACTIVATION, 0, 0);
    break;
  case CM_PASSACTIVATION:
    if (GetActiveWindow() == wnd)
      if (HWND w = app.ActiveCandidate()) SetActiveWindow(w);
    return 0;
  case WM_SYSCOMMAND:
    if ((wp & 0xFFF0) == SC_MINIMIZE) {
      app.Minimize();
      return 0;
    }
    if ((wp & 0xFFF0) == SC_RESTORE && IsIconic(wnd)) {
      DefWindowProcW(wnd, msg, wp, lp);
      app.Restore();
      return 0;
    }
    break;
  case WM_CLOSE:
    // The taskbar entry's Close closes the main form, so that the application ends in order.
    if (app.mainForm_) SendMessageW(app.mainForm_->Handle(), WM_CLOSE, 0, 0);
    return 0;
  case WM_QUERYENDSESSION:
    return TRUE;
  case WM_ENDSESSION:
    // Every top-level window is told; this one acts for the program. The system may end the
    // process as soon as the last of them has answered.
    if (wp) app.EndSession();
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

void TApplication::ShowException(const std::wstring& message) {
  HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  if (owner && !IsWindowVisible(owner)) owner = nullptr;
  // Without our window on screen (it has closed; the IDE it started took the front), the box
  // stands alone: on the taskbar, in front, and above the IDE even where Windows refuses it
  // the foreground, or the user would never see why the program waits.
  const UINT alone = owner ? 0 : MB_SETFOREGROUND | MB_TOPMOST;
  MessageBoxW(owner, message.c_str(), Title.c_str(), MB_OK | MB_ICONSTOP | alone);
}

bool TApplication::HelpCommand(UINT command, ULONG_PTR data) {
  return WinHelpW(mainForm_ ? mainForm_->Handle() : nullptr, HelpFile.c_str(), command, data);
}
