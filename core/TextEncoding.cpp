#include "TextEncoding.h"

#include <algorithm>
#include <cstring>

#include "Cp932.h"
#include "Utf8.h"

namespace {
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Calls line with each line of bytes, without its end (CR LF, a lone CR or a lone LF); stops
// when it returns false.
template <class Line> void ForEachLine(std::string_view bytes, Line line) {
  size_t start = 0;
  while (start < bytes.size()) {
    const char* first = bytes.data() + start;
    const size_t rest = bytes.size() - start;
    const void* lf = std::memchr(first, '\n', rest);
    size_t length = lf ? size_t(static_cast<const char*>(lf) - first) : rest;
    if (const void* cr = std::memchr(first, '\r', length)) length = size_t(static_cast<const char*>(cr) - first);
    // Line by line, because CR and LF are never part of a double-byte character, while a
    // broken lead byte in front of them would swallow them in a conversion of the whole.
    if (!line(bytes.substr(start, length))) return;
    const size_t end = start + length;
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
}

bool Cp932HoldsAll(std::string_view bytes, TTextFileSystem& files) {
  bool holds = true;
  std::wstring text;
  ForEachLine(bytes, [&](std::string_view line) {
    text.clear();
    holds = AppendCp932Decoded(line, files, text);
    return holds;
  });
  return holds;
}

std::string Utf8Lines(const std::vector<std::wstring_view>& lines, bool byteOrderMark) {
  std::string bytes(byteOrderMark ? Utf8Bom : std::string_view());
  for (const std::wstring_view line : lines) {
    AppendUtf8(line, bytes);
    bytes.append("\r\n");
  }
  return bytes;
}
} // namespace

TTextEncoding DetectEncoding(std::string_view bytes, TTextFileSystem& files) {
  if (bytes.substr(0, Utf8Bom.size()) == Utf8Bom) return TTextEncoding::Utf8WithBom;
  size_t first = 0;
  while (first < bytes.size() && !IsHigh(bytes[first])) ++first;
  // A file in code page 932 mostly fails as UTF-8 at its first character above ASCII, so the
  // full reading in code page 932 is left for the few that do not.
  if (first == bytes.size() || !IsUtf8(bytes.substr(first))) return TTextEncoding::Cp932;
  // The lines before the one that holds that byte are ASCII, which code page 932 holds.
  size_t line = first;
  while (line > 0 && bytes[line - 1] != '\r' && bytes[line - 1] != '\n') --line;
  return Cp932HoldsAll(bytes.substr(line), files) ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
}

TTextEncoding DecodeTextLines(std::string_view bytes, TTextFileSystem& files, std::wstring& text,
                              const std::function<void(size_t at, size_t length)>& each) {
  const TTextEncoding encoding = DetectEncoding(bytes, files);
  if (encoding == TTextEncoding::Utf8WithBom) bytes.remove_prefix(Utf8Bom.size());
  ForEachLine(bytes, [&](std::string_view raw) {
    unsigned char high = 0;
    for (const char c : raw) high |= static_cast<unsigned char>(c);
    const size_t at = text.size();
    if (high < 0x80) {
      text.resize(at + raw.size());
      std::copy(raw.begin(), raw.end(), text.begin() + std::ptrdiff_t(at));
    } else if (encoding == TTextEncoding::Cp932) {
      AppendCp932Decoded(raw, files, text);
    } else {
      AppendUtf8Decoded(raw, text);
    }
    each(at, text.size() - at);
    return true;
  });
  return encoding;
}

std::string EncodeText(const std::vector<std::wstring_view>& lines, TTextFileSystem& files, TTextEncoding readAs) {
  if (readAs == TTextEncoding::Utf8) {
    std::string bytes = Utf8Lines(lines, false);
    if (DetectEncoding(bytes, files) == TTextEncoding::Utf8) return bytes;
  }
  std::string bytes;
  if (!EncodeCp932Lines(lines, files, bytes)) return Utf8Lines(lines, true);
  return bytes;
}
