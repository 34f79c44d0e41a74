#include "SingleInstance.h"

#include "FileSystem.h"
#include "SettingsPlace.h"
#include "WindowMessages.h"

namespace {
const wchar_t* const WindowClass = L"QuorvaneInstance";
const ULONG_PTR HandOverMark = 0x51564831; // "QVH1": data of ours, not of a stray sender

// The path as the file system compares it: full, long names, upper case.
std::wstring FoldedPath(const std::wstring& path) {
  std::wstring full = FullPathName(path);
  if (const DWORD n = GetLongPathNameW(full.c_str(), nullptr, 0); n > 0) {
    std::wstring longer(n, L'\0');
    longer.resize(GetLongPathNameW(full.c_str(), longer.data(), n));
    if (!longer.empty()) full = longer;
  }
  std::wstring folded(full.size(), L'\0');
  if (!full.empty()) LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, full.c_str(), int(full.size()), folded.data(), int(folded.size()));
  return folded;
}
} // namespace

TSingleInstance::TSingleInstance(const std::wstring& settingsFile) : name_(InstanceName(FoldedPath(settingsFile))) {
  // Local to the session: a user's windows are only ever reached in the session they run in.
  lock_.reset(CreateMutexW(nullptr, TRUE, (L"Local\\" + name_).c_str()));
  // Without a lock at all nothing can be kept apart; the start goes on as it always did.
  first_ = !lock_ || GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() {
  StopListening();
  if (lock_ && first_) ReleaseMutex(lock_.get());
}

bool TSingleInstance::HandOver(const std::wstring& text) {
  for (;;) {
    if (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, WindowClass, name_.c_str())) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      // The user started this process, so it may pass the right to come to the front on.
      AllowSetForegroundWindow(pid);
      COPYDATASTRUCT data{HandOverMark, DWORD(text.size() * sizeof(wchar_t)), const_cast<wchar_t*>(text.data())};
      DWORD_PTR taken = 0;
      if (SendMessageTimeoutW(w, WM_COPYDATA, 0, LPARAM(&data), SMTO_ABORTIFHUNG, 5000, &taken) && taken) return true;
    }
    const DWORD wait = WaitForSingleObject(lock_.get(), 100);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
      first_ = true;
      return false;
    }
  }
}

void TSingleInstance::Listen(std::function<void(const std::wstring&)> received) {
  received_ = std::move(received);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = WindowClass;
  RegisterClassExW(&wc);
  window_.reset(CreateWindowExW(0, WindowClass, name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this));
}

void TSingleInstance::StopListening() {
  window_.reset();
  pending_.clear();
  received_ = nullptr;
}

LRESULT CALLBACK TSingleInstance::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(wnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  auto* self = reinterpret_cast<TSingleInstance*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  switch (msg) {
  case WM_COPYDATA: {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (!self || data->dwData != HandOverMark || data->cbData % sizeof(wchar_t) != 0 || data->cbData > 65536) return FALSE;
    const auto* text = static_cast<const wchar_t*>(data->lpData);
    self->pending_.emplace_back(text, text + data->cbData / sizeof(wchar_t));
    // Answered later: the sender waits while we work, and whatever the answer opens (an
    // error box) must not hold it.
    PostMessageW(wnd, WM_HANDOVER, 0, 0);
    return TRUE;
  }
  case WM_HANDOVER:
    if (self && !self->pending_.empty()) {
      const std::wstring text = std::move(self->pending_.front());
      self->pending_.pop_front();
      if (self->received_) self->received_(text);
    }
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}
