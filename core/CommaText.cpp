#include "CommaText.h"

namespace {
bool IsBlank(wchar_t c) { return c >= 1 && c <= 32; }
} // namespace

std::vector<std::wstring> SplitCommaText(std::wstring_view text) {
  // A NUL is neither a blank nor part of an item: left in, it would end every item at once.
  text = text.substr(0, text.find(L'\0'));
  std::vector<std::wstring> items;
  size_t p = 0;
  const size_t end = text.size();
  auto skipBlanks = [&] {
    while (p < end && IsBlank(text[p])) ++p;
  };
  skipBlanks();
  while (p < end) {
    std::wstring item;
    if (text[p] == L'"') {
      // An unterminated quote runs to the end of the text, keeping every character.
      for (++p; p < end; ++p) {
        if (text[p] == L'"') {
          if (p + 1 < end && text[p + 1] == L'"') {
            item += L'"';
            ++p;
          } else {
            ++p;
            break;
          }
        } else {
          item += text[p];
        }
      }
    } else {
      const size_t start = p;
      while (p < end && text[p] > 32 && text[p] != L',') ++p;
      item.assign(text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (p < end && text[p] == L',') {
      if (p + 1 == end) items.emplace_back();
      do {
        ++p;
      } while (p < end && IsBlank(text[p]));
    }
  }
  return items;
}
