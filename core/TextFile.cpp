#include "TextFile.h"

#include "Errors.h"

namespace {
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr char32_t ReplacementChar = 0xFFFD;

template <class Char>
bool IsAscii(std::basic_string_view<Char> text) {
  for (Char c : text)
    if (static_cast<std::make_unsigned_t<Char>>(c) >= 0x80) return false;
  return true;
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

std::string Utf8WithBom(std::wstring_view text) {
  std::string bytes(Utf8Bom);
  bytes.reserve(text.size() + text.size() / 2 + Utf8Bom.size());
  AppendUtf8(text, bytes);
  return bytes;
}
} // namespace

void RaiseReadError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" を読み込めません: " + reason);
}

void RaiseWriteError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" に書き込めません: " + reason);
}

void DecodeTextLines(std::string_view bytes, TTextFileSystem& files,
                     const std::function<void(std::wstring_view line)>& each) {
  const bool utf8 = bytes.substr(0, Utf8Bom.size()) == Utf8Bom;
  if (utf8) bytes.remove_prefix(Utf8Bom.size());
  std::wstring line;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    // Line by line, because CR and LF are never part of a double-byte character, while a
    // broken lead byte in front of them would swallow them in a conversion of the whole.
    const std::string_view raw = bytes.substr(start, end - start);
    line.clear();
    if (IsAscii(raw))
      line.assign(raw.begin(), raw.end());
    else if (utf8)
      AppendUtf8Decoded(raw, line);
    else
      files.DecodeCp932(raw, line);
    each(line);
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
}

std::string EncodeText(std::wstring_view text, TTextFileSystem& files) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 4);
  std::wstring back;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    end = end == std::wstring_view::npos ? text.size() : end + 1;
    const std::wstring_view line = text.substr(start, end - start);
    if (IsAscii(line)) {
      bytes.append(line.begin(), line.end());
    } else {
      // The round trip also catches the one-way mappings some converters have (U+301C to
      // 0x8160, which reads back as U+FF5E), which report no loss.
      const size_t at = bytes.size();
      if (!files.EncodeCp932(line, bytes)) return Utf8WithBom(text);
      back.clear();
      files.DecodeCp932(std::string_view(bytes).substr(at), back);
      if (back != line) return Utf8WithBom(text);
    }
    start = end;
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
