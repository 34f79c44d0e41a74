#include "Errors.h"

std::wstring FormatText(const std::wstring& pattern, const std::wstring& argument) {
  std::wstring result = pattern;
  for (const wchar_t* placeholder : {L"%s", L"%d"}) {
    auto at = result.find(placeholder);
    if (at != std::wstring::npos) {
      result.replace(at, 2, argument);
      break;
    }
  }
  return result;
}

std::wstring FormatText(const std::wstring& pattern, long long argument) {
  return FormatText(pattern, std::to_wstring(argument));
}
