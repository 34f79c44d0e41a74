// A tip's text broken into lines that fit: after path separators and blanks, and inside a piece
// only where it is wider than a line; every character kept, in order.
#include <gtest/gtest.h>

#include "LineBreaks.h"

namespace {
// Every character one unit wide, but for the wide ones, two (as Japanese glyphs are).
int Width(std::wstring_view s) {
  int w = 0;
  for (wchar_t c : s) w += c >= 0x3000 ? 2 : 1;
  return w;
}

struct TBreakRow {
  const char* name;
  const wchar_t* text;
  int width;
  const wchar_t* lines;
};

class BreakTable : public testing::TestWithParam<TBreakRow> {};

TEST_P(BreakTable, BreaksWhereAReaderExpects) {
  const TBreakRow& r = GetParam();
  EXPECT_EQ(BreakLines(r.text, r.width, Width), r.lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, BreakTable, testing::Values(
    TBreakRow{"FitsAsItIs", L"C:\\Work\\a.dpr", 13, L"C:\\Work\\a.dpr"},
    TBreakRow{"AfterSeparators", L"C:\\Work\\Long\\a.dpr", 10, L"C:\\Work\\\r\nLong\\a.dpr"},
    TBreakRow{"ForwardSlashesAndBlanks", L"C:/My Work/Tool/x.dpr", 10, L"C:/My \r\nWork/Tool/\r\nx.dpr"},
    TBreakRow{"APieceWiderThanALineBreaksInside", L"C:\\Abcdefghij\\x", 5, L"C:\\\r\nAbcde\r\nfghij\r\n\\x"},
    TBreakRow{"WideCharactersCountDouble", L"C:\\作業中\\a.dpr", 7, L"C:\\\r\n作業中\\\r\na.dpr"},
    TBreakRow{"NoRoomAtAllStillOneCharacterALine", L"abc", 0, L"a\r\nb\r\nc"},
    TBreakRow{"Empty", L"", 10, L""}),
    [](const testing::TestParamInfo<TBreakRow>& info) { return std::string(info.param.name); });
// clang-format on

// A folder of about 390 characters without a blank, as a user met it.
TEST(BreakLines, ALongFolderKeepsEveryCharacterAndEachLineFits) {
  std::wstring path = L"C:\\Work";
  while (path.size() < 390) path += L"\\LongFolderName" + std::to_wstring(path.size());
  path += L"\\App.dpr";
  const std::wstring broken = BreakLines(path, 60, Width);
  std::wstring joined;
  size_t start = 0;
  for (size_t at; (at = broken.find(L"\r\n", start)) != std::wstring::npos; start = at + 2) {
    const std::wstring line = broken.substr(start, at - start);
    EXPECT_LE(Width(line), 60) << testing::PrintToString(line);
    EXPECT_EQ(line.back(), L'\\') << "broken inside a name";
    joined += line;
  }
  joined += broken.substr(start);
  EXPECT_EQ(joined, path);
  EXPECT_GT(start, 0u) << "never broken";
}
} // namespace
