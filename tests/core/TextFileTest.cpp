// The text conversions at the file boundary, where the settings file's bytes become lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "Cp932.h"
#include "TextEncoding.h"
#include "TextFile.h"
#include "Utf8.h"
#include "native/PosixTextFileSystem.h"

namespace {
std::vector<std::wstring> Lines(std::string_view bytes) {
  TPosixTextFileSystem files;
  std::wstring text = L"before";
  std::vector<std::wstring> lines;
  DecodeTextLines(bytes, files, text, [&](size_t at, size_t length) { lines.push_back(text.substr(at, length)); });
  return lines;
}

TEST(TextLines, ABrokenDoubleByteCharacterNeverSwallowsALineBreak) {
  // 0x81 is a lead byte; in front of CR it starts no character.
  EXPECT_EQ(Lines("[Actives]\r\na\x81\r\nb\x81\nc\x81"),
            (std::vector<std::wstring>{L"[Actives]", L"a\xDC81", L"b\xDC81", L"c\xDC81"}));
}

TEST(TextLines, AByteOrderMarkMeansUtf8) {
  EXPECT_EQ(Lines("\xEF\xBB\xBF\xE9\x80\x9A\r\n\x92\xCA"), (std::vector<std::wstring>{L"通", L"\xDC92\xDCCA"}));
  EXPECT_EQ(Lines("\x92\xCA\r\n\xEF\xBB\xBF"), (std::vector<std::wstring>{L"通", L"\xDCEF\xFF7B\xFF7F"}));
}

TEST(TextLines, Utf8WithoutAMarkWhenCodePage932DoesNotHoldIt) {
  TPosixTextFileSystem files;
  EXPECT_EQ(DetectEncoding("", files), TTextEncoding::Cp932);
  EXPECT_EQ(DetectEncoding("[A]\r\nx=1\r\n", files), TTextEncoding::Cp932);
  EXPECT_EQ(DetectEncoding("\xEF\xBB\xBF[A]", files), TTextEncoding::Utf8WithBom);
  // "通" in UTF-8 ends in a lead byte of code page 932, before the line's end.
  EXPECT_EQ(DetectEncoding("x=\xE9\x80\x9A\r\n", files), TTextEncoding::Utf8);
  EXPECT_EQ(Lines("x=\xE9\x80\x9A\r\n"), std::vector<std::wstring>{L"x=通"});
  // Both read "é" as two characters; so does code page 932 "\x92\xCA", which is no UTF-8.
  EXPECT_EQ(DetectEncoding("x=\xC3\xA9\r\n", files), TTextEncoding::Cp932);
  EXPECT_EQ(DetectEncoding("x=\xE9\x80\x9A\r\n\x92\xCA", files), TTextEncoding::Cp932);
}

// Code page 932 as Windows reads it, with every byte that is no character escaped, and the
// bytes a save writes for that text again.
struct Cp932Case {
  const char* bytes;
  std::wstring text;
  friend void PrintTo(const Cp932Case& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.bytes)); }
};

class Cp932Table : public testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932Table, DecodesAndEncodesBack) {
  TPosixTextFileSystem files;
  std::wstring text;
  const bool whole = AppendCp932Decoded(GetParam().bytes, files, text);
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(whole, std::none_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }));
  EXPECT_EQ(EncodeText({text}, files, TTextEncoding::Cp932), GetParam().bytes + std::string("\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Bytes, Cp932Table,
                         testing::Values(Cp932Case{"a\x81", L"a\xDC81"}, Cp932Case{"\x81 b", L"\xDC81 b"},
                                         Cp932Case{"\x85\x40", L"\xDC85@"}, Cp932Case{"\x85\x81\x40", L"\xDC85\x3000"},
                                         Cp932Case{"\xEB\x85\x85 ", L"\xDCEB\xDC85\xDC85 "},
                                         Cp932Case{"\x81\x7F", L"\xDC81\x7F"},
                                         Cp932Case{"\x80\xA0\xFD\xFE\xFF", L"\x80\xF8F0\xF8F1\xF8F2\xF8F3"},
                                         Cp932Case{"\x83\x5C\x95\x5C\x81", L"ソ表\xDC81"},
                                         Cp932Case{"\xF0\x40\xF9\xFC", L"\xE000\xE757"},
                                         Cp932Case{"\xA1\xDF", L"\xFF61\xFF9F"}, Cp932Case{"\x81\x45", L"\x30FB"}));

TEST(TextEncoding, ChoosesCodePage932WheneverItHoldsTheText) {
  TPosixTextFileSystem files;
  const auto cp932 = TTextEncoding::Cp932;
  EXPECT_EQ(EncodeText({L"[A]", L"x=1", L""}, files, cp932), "[A]\r\nx=1\r\n\r\n");
  EXPECT_EQ(EncodeText({L"通常", L"～"}, files, cp932), "\x92\xCA\x8F\xED\r\n\x81\x60\r\n");
  EXPECT_EQ(EncodeText({L"通常"}, files, TTextEncoding::Utf8WithBom), "\x92\xCA\x8F\xED\r\n");
  // U+00A5 and U+301C go to code page 932 only one way (as 0x5C and 0x8160).
  EXPECT_EQ(EncodeText({L"通常", L"¥"}, files, cp932), "\xEF\xBB\xBF\xE9\x80\x9A\xE5\xB8\xB8\r\n\xC2\xA5\r\n");
  EXPECT_EQ(EncodeText({L"〜"}, files, cp932), "\xEF\xBB\xBF\xE3\x80\x9C\r\n");
  // An escaped lead byte that the stripped blank no longer keeps from "]": in code page 932
  // it would read as "‐", so the line goes to UTF-8, where it stays a byte of its own.
  EXPECT_EQ(EncodeText({L"[x\xDC81]"}, files, cp932), "\xEF\xBB\xBF[x\x81]\r\n");
}

TEST(TextEncoding, Utf8WithoutAMarkStaysSo) {
  TPosixTextFileSystem files;
  const auto utf8 = TTextEncoding::Utf8;
  EXPECT_EQ(EncodeText({L"通常起動", L"x"}, files, utf8), "\xE9\x80\x9A\xE5\xB8\xB8\xE8\xB5\xB7\xE5\x8B\x95\r\nx\r\n");
  EXPECT_EQ(EncodeText({L"x"}, files, utf8), "x\r\n");
  // Bytes that would no longer read as UTF-8 are written as any other file's: "é" needs
  // UTF-8 and the mark; the UTF-8 bytes of "通常" alone are also characters of code page 932,
  // and a byte that is no UTF-8 makes no UTF-8 file, so these go to code page 932.
  EXPECT_EQ(EncodeText({L"é"}, files, utf8), "\xEF\xBB\xBF\xC3\xA9\r\n");
  EXPECT_EQ(EncodeText({L"通常"}, files, utf8), "\x92\xCA\x8F\xED\r\n");
  EXPECT_EQ(EncodeText({L"通", L"\xDC81"}, files, utf8), "\x92\xCA\r\n\x81\r\n");
}

struct Utf8Case {
  const char* bytes;
  std::wstring text;
  bool whole;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.bytes)); }
};

class Utf8Table : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Table, DecodesAndEncodesBack) {
  std::wstring text;
  const bool whole = AppendUtf8Decoded(GetParam().bytes, text);
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(whole, GetParam().whole);
  std::string back;
  AppendUtf8(text, back);
  EXPECT_EQ(back, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Table,
    testing::Values(Utf8Case{"a\xC3\xA9\xE4\xBD\x9C\xF0\x9F\x98\x80", L"a\xE9\x4F5C\U0001F600", true},
                    // An unpaired surrogate keeps its three-byte form.
                    Utf8Case{"\xED\xA0\x80x", std::wstring{wchar_t(0xD800), L'x'}, true},
                    Utf8Case{"\xED\xB0\x80", std::wstring{wchar_t(0xDC00)}, true},
                    // Unless it would be taken for an escaped byte, or joined with a low one.
                    Utf8Case{"\xED\xB2\x80", L"\xDCED\xDCB2\xDC80", false},
                    Utf8Case{"\xED\xA0\x80\xED\xB0\x80", std::wstring{L"\xDCED\xDCA0\xDC80"} + wchar_t(0xDC00), false},
                    Utf8Case{"\xED\xA0\x80\x80", L"\xDCED\xDCA0\xDC80\xDC80", false},
                    Utf8Case{"\xC0\xAF", L"\xDCC0\xDCAF", false},
                    Utf8Case{"\xE0\x80\xAF", L"\xDCE0\xDC80\xDCAF", false},
                    Utf8Case{"\xE4\xBD", L"\xDCE4\xDCBD", false}, Utf8Case{"\x80z", L"\xDC80z", false},
                    Utf8Case{"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80", false}));
} // namespace
