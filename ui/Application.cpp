#include "Application.h"

#include <commctrl.h>

#include <algorithm>

#include "Forms.h"
#include "MessagePump.h"

TApplication& Application() {
  static TApplication app;
  return app;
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

void TApplication::Adopt(std::unique_ptr<TForm> form) { forms_.push_back(std::move(form)); }

void TApplication::Destroy(TForm* form) {
  for (auto it = forms_.begin(); it != forms_.end(); ++it) {
    if (it->get() != form) continue;
    std::unique_ptr<TForm> doomed = std::move(*it);
    forms_.erase(it);
    doomed->Destroying();
    if (mainForm_ == form) mainForm_ = nullptr;
    return;
  }
}

void TApplication::DestroyForms() {
  // Owned windows first, so that the main form's controls outlive everything that reads them.
  while (!forms_.empty()) {
    TForm* last = forms_.back().get();
    if (last == mainForm_ && forms_.size() > 1) {
      std::rotate(forms_.begin(), forms_.end() - 1, forms_.end());
      continue;
    }
    Destroy(last);
  }
}

void TApplication::HandleMessage(MSG& msg) {
  if (msg.hwnd)
    if (TForm* form = TForm::FromWindow(GetAncestor(msg.hwnd, GA_ROOT)); form && form->PreTranslateMessage(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  MSG msg;
  while (!terminated_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) break;
    HandleMessage(msg);
  }
  terminated_ = true;
}

void TApplication::ProcessMessages() { ::ProcessMessages(); }

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::ShowException(const std::wstring& message) {
  HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  MessageBoxW(owner && IsWindowVisible(owner) ? owner : nullptr, message.c_str(), Title.c_str(), MB_OK | MB_ICONSTOP);
}

bool TApplication::HelpCommand(UINT command, ULONG_PTR data) {
  return WinHelpW(mainForm_ ? mainForm_->Handle() : nullptr, HelpFile.c_str(), command, data);
}
