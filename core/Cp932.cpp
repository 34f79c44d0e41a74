#include "Cp932.h"

#include <type_traits>

#include "EscapedByte.h"

namespace {
using TUnit = std::make_unsigned_t<wchar_t>;

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool IsAscii(wchar_t c) { return static_cast<TUnit>(c) < 0x80; }

// The code page 932 byte of a character that is encoded here rather than by the system: an
// escaped byte, and the five single bytes that Windows maps to characters while glibc's iconv
// holds none of them (0x80 to U+0080, 0xA0 and 0xFD to 0xFF to U+F8F0 to U+F8F3), so that
// both builds read and write them alike; -1 for any other character.
int OwnByte(wchar_t c) {
  const TUnit u = static_cast<TUnit>(c);
  if (IsEscapedByte(u)) return int(u - 0xDC00);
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
      text.push_back(EscapedByte(b));
      whole = false;
      ++at;
    } else {
      const wchar_t own = WindowsOnlyChar(b);
      if (own)
        text.push_back(own);
      else if (!files.DecodeCp932(bytes.substr(at, 1), text)) {
        text.push_back(EscapedByte(b));
        whole = false;
      }
      ++at;
    }
  }
  return at;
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
} // namespace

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

bool EncodeCp932Lines(const std::vector<std::wstring_view>& lines, TTextFileSystem& files, std::string& bytes) {
  size_t length = 0;
  for (const std::wstring_view line : lines) length += line.size() + 2;
  bytes.reserve(bytes.size() + length);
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
    if (high >= 0x80 && !EncodeCp932Line(line, at, bytes, back, files)) return false;
    bytes.append("\r\n");
  }
  return true;
}
