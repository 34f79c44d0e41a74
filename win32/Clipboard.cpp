#include "Clipboard.h"

#include <cstring>

#include "Errors.h"
#include "SystemError.h"

namespace {
[[noreturn]] void RaiseClipboardError() {
  throw Exception(L"クリップボードにコピーできません: " + SystemErrorText(GetLastError()));
}

class TOpenClipboard {
public:
  explicit TOpenClipboard(HWND owner) {
    // Another program may hold it for a moment; asking again a few times is what users expect
    // of a copy that is not refused at once.
    for (int i = 0; i < 5 && !(open_ = OpenClipboard(owner)); ++i) Sleep(20);
    if (!open_) RaiseClipboardError();
  }
  ~TOpenClipboard() { CloseClipboard(); }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;

private:
  bool open_ = false;
};
} // namespace

void CopyTextToClipboard(HWND owner, const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) RaiseClipboardError();
  if (void* p = GlobalLock(memory)) {
    std::memcpy(p, text.c_str(), bytes);
    GlobalUnlock(memory);
  }
  try {
    const TOpenClipboard clipboard(owner);
    EmptyClipboard();
    // Once set, the memory is the clipboard's.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) RaiseClipboardError();
  } catch (...) {
    GlobalFree(memory);
    throw;
  }
}
