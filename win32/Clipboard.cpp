#include "Clipboard.h"

#include <algorithm>
#include <cstring>

#include "Errors.h"
#include "ScopedWin.h"
#include "SystemError.h"

namespace {
[[noreturn]] void RaiseClipboardError() {
  throw Exception(L"クリップボードにコピーできません: " + SystemErrorText(GetLastError()));
}
} // namespace

void CopyTextToClipboard(HWND owner, const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  TScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) RaiseClipboardError();
  {
    const TGlobalLock lock(memory.get());
    if (!lock.get()) RaiseClipboardError();
    std::memcpy(lock.get(), text.c_str(), bytes);
  }
  const TOpenClipboard clipboard(owner);
  if (!clipboard) RaiseClipboardError();
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory.get())) RaiseClipboardError();
  // Once set, the memory is the clipboard's.
  memory.release();
}

bool ClipboardText(HWND owner, std::wstring& text) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return false;
  const TOpenClipboard clipboard(owner);
  return clipboard && BlockText(GetClipboardData(CF_UNICODETEXT), text);
}

bool BlockText(HGLOBAL block, std::wstring& text) {
  const TGlobalLock lock(block);
  if (!lock.get()) return false;
  const auto* chars = static_cast<const wchar_t*>(lock.get());
  const size_t most = GlobalSize(block) / sizeof(wchar_t);
  text.assign(chars, std::find(chars, chars + most, L'\0'));
  return true;
}
