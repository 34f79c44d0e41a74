#include <gtest/gtest.h>

#include "CommaText.h"

namespace {
struct Case {
  const wchar_t* text;
  std::vector<std::wstring> items;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << testing::PrintToString(std::wstring(c.text)); }
};

class CommaTextTable : public testing::TestWithParam<Case> {};

TEST_P(CommaTextTable, SplitsLikeTheIdesStringLists) {
  EXPECT_EQ(SplitCommaText(GetParam().text), GetParam().items) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Items, CommaTextTable,
    testing::Values(
        // The history values' own layout, after single quotes became double quotes.
        Case{L"0,\"C:\\Work\\Sample Project\\Sample.dpr\",2", {L"0", L"C:\\Work\\Sample Project\\Sample.dpr", L"2"}},
        Case{L"0,C:\\My Work\\a.dpr", {L"0", L"C:\\My", L"Work\\a.dpr"}},
        Case{L"0,\"C:\\Work\"s\\a.dpr\"", {L"0", L"C:\\Work", L"s\\a.dpr\""}},
        Case{L"C:\\Work\\a.dpr", {L"C:\\Work\\a.dpr"}}, Case{L"1,C:\\Work\\a.dpr,", {L"1", L"C:\\Work\\a.dpr", L""}},
        // Blanks: skipped at the start, after an item, and after a comma.
        Case{L"  \t a , b", {L"a", L"b"}}, Case{L"a ,  ,b", {L"a", L"", L"b"}}, Case{L"a b", {L"a", L"b"}},
        // Only a comma that is the very last character adds the empty item.
        Case{L"a, ", {L"a"}}, Case{L"a,,", {L"a", L"", L""}}, Case{L",a", {L"", L"a"}},
        // Quoted items: commas and blanks inside, "" for one quote, empty quotes.
        Case{L"\"a, b\",\"say \"\"hi\"\"\"", {L"a, b", L"say \"hi\""}}, Case{L"\"\",x", {L"", L"x"}},
        // A quoted item ends at its closing quote even with text right behind it.
        Case{L"\"ab\"cd", {L"ab", L"cd"}},
        // An unterminated quote keeps every character up to the end.
        Case{L"0,\"C:\\Work\\a.dpr", {L"0", L"C:\\Work\\a.dpr"}}, Case{L"", {}}, Case{L"   ", {}},
        // Japanese text passes through untouched.
        Case{L"0,'C:\\作業\\表示.dpr',1", {L"0", L"'C:\\作業\\表示.dpr'", L"1"}},
        Case{L"0,\"C:\\作業\\表示.dpr\",1", {L"0", L"C:\\作業\\表示.dpr", L"1"}}));
} // namespace

namespace {
// No caller passes a NUL today (the registry's text ends at it), but the function takes any
// text: it ends, and the text after a NUL is left out as the IDE leaves it.
TEST(CommaText, ATextWithANulEndsAtIt) {
  using namespace std::string_literals;
  EXPECT_EQ(SplitCommaText(L"\0"s), std::vector<std::wstring>{});
  EXPECT_EQ(SplitCommaText(L"0,C:\\a.dpr\0,C:\\b.dpr"s), (std::vector<std::wstring>{L"0", L"C:\\a.dpr"}));
  EXPECT_EQ(SplitCommaText(L"\"a\0b\""s), std::vector<std::wstring>{L"a"});
  EXPECT_EQ(SplitCommaText(L"a,\0"s), (std::vector<std::wstring>{L"a", L""}));
}
} // namespace
