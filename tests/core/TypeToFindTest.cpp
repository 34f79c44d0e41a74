// What typing in a list selects, given the entries' texts and the entry selected now.
#include <gtest/gtest.h>

#include "TypeToFind.h"

namespace {
const std::vector<std::wstring> Names{L"通常起動", L"Alpha.dpr", L"beta.dpr", L"Apple.bpg", L"Bravo.dpk", L"ＡＢＣ.dpr"};

struct TCase {
  const char* name;
  int current;
  const wchar_t* typed;
  int selected;
  friend void PrintTo(const TCase& c, std::ostream* os) { *os << c.name; }
};

class TypeToFind : public testing::TestWithParam<TCase> {};

TEST_P(TypeToFind, SelectsTheEntryAUserExpects) {
  EXPECT_EQ(FindTyped(Names, GetParam().current, GetParam().typed), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeToFind,
    testing::Values(TCase{"FirstLetterFromTheTop", 0, L"a", 1}, TCase{"CaseIgnored", 0, L"B", 2},
                    TCase{"SameLetterAgainMovesOn", 1, L"a", 3}, TCase{"RepeatedLetterCycles", 3, L"aa", 1},
                    TCase{"LongerTextStaysOnAMatchingEntry", 3, L"ap", 3},
                    TCase{"LongerTextSearchesOnAndWraps", 4, L"al", 1}, TCase{"NoMatch", 2, L"zz", -1},
                    TCase{"JapaneseText", 2, L"通常", 0}, TCase{"NothingSelected", -1, L"b", 2},
                    TCase{"WideLettersCompareThemselves", 0, L"ＡＢ", 5}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

TEST(TypeToFindEdges, EmptyListOrEmptyTextSelectsNothing) {
  EXPECT_EQ(FindTyped({}, 0, L"a"), -1);
  EXPECT_EQ(FindTyped(Names, 1, L""), -1);
}
} // namespace
