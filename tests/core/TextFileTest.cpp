// The text conversions at the file boundary, where the settings file's bytes become lines.
#include <gtest/gtest.h>

#include "TextFile.h"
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
            (std::vector<std::wstring>{L"[Actives]", L"a\xFFFD", L"b\xFFFD", L"c\xFFFD"}));
}

TEST(TextLines, AByteOrderMarkMeansUtf8) {
  EXPECT_EQ(Lines("\xEF\xBB\xBF\xE9\x80\x9A\r\n\x92\xCA"), (std::vector<std::wstring>{L"通", L"\xFFFD\xFFFD"}));
  EXPECT_EQ(Lines("\x92\xCA\r\n\xEF\xBB\xBF"), (std::vector<std::wstring>{L"通", L"\xFFFD\xFF7B\xFF7F"}));
}

TEST(TextEncoding, ChoosesCodePage932WheneverItHoldsTheText) {
  TPosixTextFileSystem files;
  EXPECT_EQ(EncodeText({L"[A]", L"x=1", L""}, files), "[A]\r\nx=1\r\n\r\n");
  EXPECT_EQ(EncodeText({L"通常", L"～"}, files), "\x92\xCA\x8F\xED\r\n\x81\x60\r\n");
  // U+00A5 and U+301C go to code page 932 only one way (as 0x5C and 0x8160).
  EXPECT_EQ(EncodeText({L"通常", L"¥"}, files), "\xEF\xBB\xBF\xE9\x80\x9A\xE5\xB8\xB8\r\n\xC2\xA5\r\n");
  EXPECT_EQ(EncodeText({L"〜"}, files), "\xEF\xBB\xBF\xE3\x80\x9C\r\n");
}

struct Utf8Case {
  const char* bytes;
  std::wstring text;
  bool roundTrips;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.bytes)); }
};

class Utf8Table : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Table, DecodesAndEncodesBack) {
  std::wstring text;
  AppendUtf8Decoded(GetParam().bytes, text);
  EXPECT_EQ(text, GetParam().text);
  std::string back;
  AppendUtf8(text, back);
  if (GetParam().roundTrips) {
    EXPECT_EQ(back, GetParam().bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Table,
                         testing::Values(Utf8Case{"a\xC3\xA9\xE4\xBD\x9C\xF0\x9F\x98\x80", L"a\xE9\x4F5C\x1F600", true},
                                         // An unpaired surrogate keeps its three-byte form.
                                         Utf8Case{"\xED\xA0\x80x", std::wstring{wchar_t(0xD800), L'x'}, true},
                                         Utf8Case{"\xC0\xAF", L"\xFFFD\xFFFD", false},
                                         Utf8Case{"\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD", false},
                                         Utf8Case{"\xE4\xBD", L"\xFFFD\xFFFD", false},
                                         Utf8Case{"\x80z", L"\xFFFDz", false},
                                         Utf8Case{"\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD", false}));
} // namespace
