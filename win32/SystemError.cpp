/*
 * Looks up the system's message for an error code, else shows its number.
 */
#include "SystemError.h"

#include <memory>

std::wstring SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // FormatMessageW allocated this with LocalAlloc, so LocalFree must release it, even if copying
  // throws.
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owner(buffer, &LocalFree);
  std::wstring text = length ? std::wstring(buffer, length) : L"エラー " + std::to_wstring(error);
  while (!text.empty() && static_cast<unsigned>(text.back()) <= 32u) text.pop_back();
  return text;
}
