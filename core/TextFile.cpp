#include "TextFile.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Errors.h"

namespace {
using TUnit = std::make_unsigned_t<wchar_t>;

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr char32_t ReplacementChar = 0xFFFD;

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool IsAscii(wchar_t c) { return static_cast<TUnit>(c) < 0x80; }

wchar_t Escaped(unsigned char b) { return wchar_t(0xDC00 + b); }

// The code page 932 byte of a character that is encoded here rather than by the system: an
// escaped byte, and the five single bytes that Windows maps to characters while glibc's iconv
// holds none of them (0x80 to U+0080, 0xA0 and 0xFD to 0xFF to U+F8F0 to U+F8F3), so that
// both builds read and write them alike; -1 for any other character.
int OwnByte(wchar_t c) {
  const TUnit u = static_cast<TUnit>(c);
  if (u >= 0xDC80 && u <= 0xDCFF) return int(u - 0xDC00);
  if (u == 0x80) return 0x80;
  if (u == 0xF8F0) return 0xA0;
  if (u >= 0xF8F1 && u <= 0xF8F3) return int(0xFD + (u - 0xF8F1));
  return -1;
}

// The other way: the character of one of those five bytes; 0 for any other byte.
wchar_t WindowsOnlyChar(unsigned char b) {
  if (b == 0x80) return wchar_t(0x80);
  if (b == 0xA0) return wchar_t(0xF8F0);
  if (b >= 0xFD) return wchar_t(0xF8F1 + (b - 0xFD));
  return 0;
}

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Reads the characters of bytes from at on, one at a time, until end or just past it; returns
// where it stopped. A lead byte and its trail are one character when the system's table holds
// the pair; otherwise the lead byte is escaped alone and reading goes on at the next byte,
// which an ASCII byte always is itself. So "81 20" is an escaped byte and a blank, whatever a
// system's own conversion makes of it (Windows turns it into one U+30FB).
size_t DecodeCp932Units(std::string_view bytes, size_t at, size_t end, TTextFileSystem& files, std::wstring& text,
                        bool& whole) {
  while (at < end) {
    const unsigned char b = static_cast<unsigned char>(bytes[at]);
    if (b < 0x80) {
      text.push_back(wchar_t(b));
      ++at;
    } else if (IsLead(b)) {
      if (at + 1 < bytes.size() && IsTrail(static_cast<unsigned char>(bytes[at + 1])) &&
          files.DecodeCp932(bytes.substr(at, 2), text)) {
        at += 2;
        continue;
      }
      text.push_back(Escaped(b));
      whole = false;
      ++at;
    } else {
      const wchar_t own = WindowsOnlyChar(b);
      if (own)
        text.push_back(own);
      else if (!files.DecodeCp932(bytes.substr(at, 1), text)) {
        text.push_back(Escaped(b));
        whole = false;
      }
      ++at;
    }
  }
  return at;
}

// The length of the UTF-8 sequence at bytes[at], its code point in c; 0 when none starts
// there. Overlong forms and values past U+10FFFF are none, nor is the three-byte form of an
// escaped byte.
size_t Utf8Sequence(std::string_view bytes, size_t at, char32_t& c) {
  const unsigned char lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  size_t length = 0;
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
  if (length == 0 || at + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char trail = static_cast<unsigned char>(bytes[at + k]);
    if ((trail & 0xC0) != 0x80) return 0;
    c = (c << 6) | (trail & 0x3F);
  }
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF))) return 0;
  if (c >= 0xDC80 && c <= 0xDCFF) return 0;
  return length;
}

// As Utf8Sequence, and the form of a high surrogate only before something that reads as no
// surrogate: AppendUtf8 would join it with a low one that follows into other bytes.
size_t Utf8Unit(std::string_view bytes, size_t at, char32_t& c) {
  const size_t length = Utf8Sequence(bytes, at, c);
  if (length == 3 && c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size()) {
    char32_t next = 0;
    if (Utf8Sequence(bytes, at + 3, next) == 0 || (next >= 0xD800 && next <= 0xDFFF)) return 0;
  }
  return length;
}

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

bool IsUtf8(std::string_view bytes) {
  char32_t c = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = Utf8Unit(bytes, at, c);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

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

// Replaces the bytes from at on by the code page 932 bytes of line: ASCII and the characters
// of OwnByte as they stand, each run of other characters through the system's conversion;
// false when the bytes do not read back as the line. Reading back catches the one-way
// mappings some converters have (U+301C to 0x8160, which reads back as U+FF5E) and report no
// loss. A run of whole characters reads back alike on its own; only a line with a byte of
// OwnByte is read back whole, as an escaped lead byte may take the byte after it into a
// character.
bool EncodeCp932Line(std::wstring_view line, size_t at, std::string& bytes, std::wstring& back,
                     TTextFileSystem& files) {
  bytes.resize(at);
  bool ownBytes = false;
  size_t i = 0;
  while (i < line.size()) {
    if (IsAscii(line[i])) {
      bytes.push_back(char(line[i++]));
      continue;
    }
    if (const int own = OwnByte(line[i]); own >= 0) {
      bytes.push_back(char(own));
      ownBytes = true;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < line.size() && !IsAscii(line[end]) && OwnByte(line[end]) < 0) ++end;
    const std::wstring_view run = line.substr(i, end - i);
    const size_t runAt = bytes.size();
    if (!files.EncodeCp932(run, bytes)) return false;
    back.clear();
    if (!files.DecodeCp932(std::string_view(bytes).substr(runAt), back) || back != run) return false;
    i = end;
  }
  if (!ownBytes) return true;
  back.clear();
  AppendCp932Decoded(std::string_view(bytes).substr(at), files, back);
  return back == line;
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

void RaiseReadError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" を読み込めません: " + reason);
}

void RaiseWriteError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" に書き込めません: " + reason);
}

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
  size_t length = 0;
  for (const std::wstring_view line : lines) length += line.size() + 2;
  std::string bytes;
  bytes.reserve(length);
  std::wstring back;
  for (const std::wstring_view line : lines) {
    const size_t at = bytes.size();
    bytes.resize(at + line.size());
    TUnit high = 0;
    char* out = bytes.data() + at;
    for (const wchar_t c : line) {
      high |= static_cast<TUnit>(c);
      *out++ = char(c);
    }
    if (high >= 0x80 && !EncodeCp932Line(line, at, bytes, back, files)) return Utf8Lines(lines, true);
    bytes.append("\r\n");
  }
  return bytes;
}

bool AppendCp932Decoded(std::string_view bytes, TTextFileSystem& files, std::wstring& text) {
  // Bytes below 0x80 stand for themselves; only the runs of other characters go to the
  // system, whose cost is per character, and byte by byte only when a run holds a byte that
  // is no character. A lead byte takes the byte after it into the run, also when that byte
  // lies in the ASCII range.
  bool whole = true;
  size_t i = 0;
  while (i < bytes.size()) {
    for (; i < bytes.size() && !IsHigh(bytes[i]); ++i) text.push_back(wchar_t(bytes[i]));
    size_t end = i;
    while (end < bytes.size() && IsHigh(bytes[end]))
      end += IsLead(static_cast<unsigned char>(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
    if (end == i) break;
    if (files.DecodeCp932(bytes.substr(i, end - i), text))
      i = end;
    else
      i = DecodeCp932Units(bytes, i, end, files, text, whole);
  }
  return whole;
}

void AppendUtf8(std::wstring_view text, std::string& bytes) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<TUnit>(text[i]);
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
    } else if (c >= 0xDC80 && c <= 0xDCFF) {
      bytes.push_back(char(c - 0xDC00));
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

bool AppendUtf8Decoded(std::string_view bytes, std::wstring& text) {
  bool whole = true;
  char32_t c = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = Utf8Unit(bytes, at, c);
    if (length == 0) {
      text.push_back(Escaped(static_cast<unsigned char>(bytes[at])));
      whole = false;
      ++at;
      continue;
    }
    AppendCodePoint(c, text);
    at += length;
  }
  return whole;
}
