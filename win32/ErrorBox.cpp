#include "ErrorBox.h"

#include <windows.h>

#include <cstring>

const wchar_t* const UnknownErrorText = L"予期しないエラーが発生しました。";

namespace {
void PlainBox(const std::wstring& message) { MessageBoxW(nullptr, message.c_str(), L"", MB_OK | MB_ICONSTOP); }

TErrorBox Box = PlainBox;
} // namespace

void SetErrorBox(TErrorBox box) { Box = box ? box : PlainBox; }

void ShowErrorBox(const std::wstring& message) {
  // The box must never throw back into the handler it reports on.
  try {
    Box(message);
  } catch (...) {
  }
}

void ShowErrorBox(const std::exception& e) {
  // The standard library's messages are plain ASCII.
  const char* what = e.what();
  ShowErrorBox(std::wstring(what, what + std::strlen(what)));
}
