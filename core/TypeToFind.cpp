#include "TypeToFind.h"

#include <algorithm>
#include <cwctype>

namespace {
bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towupper(wint_t(text[i])) != std::towupper(wint_t(prefix[i]))) return false;
  return true;
}
} // namespace

int FindTyped(const std::vector<std::wstring>& texts, int current, const std::wstring& typed) {
  const int n = int(texts.size());
  if (n == 0 || typed.empty()) return -1;
  const bool repeated = std::all_of(typed.begin(), typed.end(), [&](wchar_t c) {
    return std::towupper(wint_t(c)) == std::towupper(wint_t(typed[0]));
  });
  const std::wstring wanted = repeated ? typed.substr(0, 1) : typed;
  const int start = current < 0 || current >= n ? 0 : repeated ? current + 1 : current;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (StartsWithFolded(texts[size_t(i)], wanted)) return i;
  }
  return -1;
}
