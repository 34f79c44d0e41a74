#include "LineBreaks.h"

#include <vector>

namespace {
bool BreakAfter(wchar_t c) { return c == L'\\' || c == L'/' || c == L' '; }
} // namespace

std::wstring BreakLines(std::wstring_view text, int width, const std::function<int(std::wstring_view)>& measure) {
  std::vector<std::wstring_view> lines;
  std::wstring_view rest = text;
  while (!rest.empty()) {
    // The longest run of whole pieces that fits; the first piece alone when none does.
    size_t end = 0, fits = 0;
    while (end < rest.size()) {
      size_t next = end;
      while (next < rest.size() && !BreakAfter(rest[next])) ++next;
      if (next < rest.size()) ++next;
      if (measure(rest.substr(0, next)) > width) break;
      fits = end = next;
    }
    if (fits == 0) {
      // A piece wider than a line: as many characters as fit, and at least one.
      fits = 1;
      while (fits < rest.size() && measure(rest.substr(0, fits + 1)) <= width) ++fits;
    }
    lines.push_back(rest.substr(0, fits));
    rest.remove_prefix(fits);
  }
  std::wstring joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += L"\r\n";
    joined += lines[i];
  }
  return joined;
}
