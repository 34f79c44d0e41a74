#include "TextFile.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Errors.h"

namespace {
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr char32_t ReplacementChar = 0xFFFD;

void AppendCodePoint(char32_t c, std::wstring& text) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      c -= 0x10000;
      text.push_back(wchar_t(0xD800 + (c >> 10)));
      text.push_back(wchar_t(0xDC00 + (c & 0x3FF)));
      return;
    }
  }
  text.push_back(wchar_t(c));
}

// Replaces the bytes from at on (the line narrowed as if it were ASCII) by its code page 932
// bytes: ASCII as it stands, each run of other characters through the system's conversion,
// there and back; false when a run does not come back unchanged. The round trip also catches
// the one-way mappings some converters have (U+301C to 0x8160, which reads back as U+FF5E)
// and report no loss.
bool EncodeRuns(std::wstring_view line, size_t at, std::string& bytes, std::wstring& back, TTextFileSystem& files) {
  const auto ascii = [](wchar_t c) { return static_cast<std::make_unsigned_t<wchar_t>>(c) < 0x80; };
  bytes.resize(at);
  size_t i = 0;
  while (i < line.size()) {
    for (; i < line.size() && ascii(line[i]); ++i) bytes.push_back(char(line[i]));
    size_t end = i;
    while (end < line.size() && !ascii(line[end])) ++end;
    if (end == i) break;
    const std::wstring_view run = line.substr(i, end - i);
    const size_t runAt = bytes.size();
    if (!files.EncodeCp932(run, bytes)) return false;
    back.clear();
    files.DecodeCp932(std::string_view(bytes).substr(runAt), back);
    if (back != run) return false;
    i = end;
  }
  return true;
}

std::string Utf8WithBom(const std::vector<std::wstring_view>& lines) {
  std::string bytes(Utf8Bom);
  for (const std::wstring_view line : lines) {
    AppendUtf8(line, bytes);
    bytes.append("\r\n");
  }
  return bytes;
}
} // namespace

void RaiseReadError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" を読み込めません: " + reason);
}

void RaiseWriteError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" に書き込めません: " + reason);
}

void DecodeTextLines(std::string_view bytes, TTextFileSystem& files, std::wstring& text,
                     const std::function<void(size_t at, size_t length)>& each) {
  const bool utf8 = bytes.substr(0, Utf8Bom.size()) == Utf8Bom;
  if (utf8) bytes.remove_prefix(Utf8Bom.size());
  size_t start = 0;
  while (start < bytes.size()) {
    const char* first = bytes.data() + start;
    const size_t rest = bytes.size() - start;
    const void* lf = std::memchr(first, '\n', rest);
    size_t length = lf ? size_t(static_cast<const char*>(lf) - first) : rest;
    if (const void* cr = std::memchr(first, '\r', length)) length = size_t(static_cast<const char*>(cr) - first);
    const size_t end = start + length;
    // Line by line, because CR and LF are never part of a double-byte character, while a
    // broken lead byte in front of them would swallow them in a conversion of the whole.
    const std::string_view raw = bytes.substr(start, length);
    unsigned char high = 0;
    for (const char c : raw) high |= static_cast<unsigned char>(c);
    const size_t at = text.size();
    if (high < 0x80) {
      text.resize(at + raw.size());
      std::copy(raw.begin(), raw.end(), text.begin() + std::ptrdiff_t(at));
    } else if (utf8) {
      AppendUtf8Decoded(raw, text);
    } else {
      files.DecodeCp932(raw, text);
    }
    each(at, text.size() - at);
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
}

std::string EncodeText(const std::vector<std::wstring_view>& lines, TTextFileSystem& files) {
  size_t length = 0;
  for (const std::wstring_view line : lines) length += line.size() + 2;
  std::string bytes;
  bytes.reserve(length);
  std::wstring back;
  for (const std::wstring_view line : lines) {
    const size_t at = bytes.size();
    bytes.resize(at + line.size());
    std::make_unsigned_t<wchar_t> high = 0;
    char* out = bytes.data() + at;
    for (const wchar_t c : line) {
      high |= static_cast<std::make_unsigned_t<wchar_t>>(c);
      *out++ = char(c);
    }
    if (high >= 0x80 && !EncodeRuns(line, at, bytes, back, files)) return Utf8WithBom(lines);
    bytes.append("\r\n");
  }
  return bytes;
}

void AppendUtf8(std::wstring_view text, std::string& bytes) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<std::make_unsigned_t<wchar_t>>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      }
    }
    // Only a 32-bit wchar_t can hold more than the Unicode range; no file name does.
    if (c > 0x10FFFF) c = ReplacementChar;
    if (c < 0x80) {
      bytes.push_back(char(c));
    } else if (c < 0x800) {
      bytes.push_back(char(0xC0 | (c >> 6)));
      bytes.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      bytes.push_back(char(0xE0 | (c >> 12)));
      bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      bytes.push_back(char(0x80 | (c & 0x3F)));
    } else {
      bytes.push_back(char(0xF0 | (c >> 18)));
      bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      bytes.push_back(char(0x80 | (c & 0x3F)));
    }
  }
}

void AppendUtf8Decoded(std::string_view bytes, std::wstring& text) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text.push_back(wchar_t(lead));
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    }
    bool valid = length != 0 && i + length <= bytes.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char trail = static_cast<unsigned char>(bytes[i + k]);
      valid = (trail & 0xC0) == 0x80;
      c = (c << 6) | (trail & 0x3F);
    }
    // Overlong forms are refused; the three-byte form of a surrogate is taken back as written.
    if (valid && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))) valid = false;
    if (!valid) {
      text.push_back(wchar_t(ReplacementChar));
      ++i;
      continue;
    }
    AppendCodePoint(c, text);
    i += length;
  }
}
