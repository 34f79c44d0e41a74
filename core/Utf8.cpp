#include "Utf8.h"

#include <type_traits>

#include "EscapedByte.h"

namespace {
using TUnit = std::make_unsigned_t<wchar_t>;

constexpr char32_t ReplacementChar = 0xFFFD;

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
  if (IsEscapedByte(c)) return 0;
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

} // namespace

bool IsUtf8(std::string_view bytes) {
  char32_t c = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = Utf8Unit(bytes, at, c);
    if (length == 0) return false;
    at += length;
  }
  return true;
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
    } else if (IsEscapedByte(c)) {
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
      text.push_back(EscapedByte(static_cast<unsigned char>(bytes[at])));
      whole = false;
      ++at;
      continue;
    }
    AppendCodePoint(c, text);
    at += length;
  }
  return whole;
}
