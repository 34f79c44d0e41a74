#include "Layout.h"

std::vector<std::wstring> SplitItems(const wchar_t* items) {
  std::vector<std::wstring> out;
  if (!items) return out;
  std::wstring all = items;
  size_t start = 0;
  for (;;) {
    size_t end = all.find(L'\n', start);
    out.push_back(all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return out;
}
