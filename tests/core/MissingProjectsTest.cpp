// The question before the projects whose files are gone are removed: the count, the first few
// by their full paths, and how many more.
#include <gtest/gtest.h>

#include "MissingProjects.h"

namespace {
std::vector<std::wstring> Paths(int n) {
  std::vector<std::wstring> paths;
  for (int i = 1; i <= n; ++i) paths.push_back(L"C:\\Work\\P" + std::to_wstring(i) + L"\\P.dpr");
  return paths;
}

struct TCase {
  int gone;
  const wchar_t* text;
};

class Question : public testing::TestWithParam<TCase> {};

TEST_P(Question, NamesTheFirstFewAndCountsTheRest) {
  EXPECT_EQ(RemoveMissingQuestion(Paths(GetParam().gone)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Gone, Question,
    testing::Values(TCase{1, L"見つからないプロジェクトを 1 件削除しますか？\n\nC:\\Work\\P1\\P.dpr"},
                    TCase{5,
                          L"見つからないプロジェクトを 5 件削除しますか？\n\nC:\\Work\\P1\\P.dpr\nC:\\Work\\P2\\P.dpr\n"
                          L"C:\\Work\\P3\\P.dpr\nC:\\Work\\P4\\P.dpr\nC:\\Work\\P5\\P.dpr"},
                    TCase{6,
                          L"見つからないプロジェクトを 6 件削除しますか？\n\nC:\\Work\\P1\\P.dpr\nC:\\Work\\P2\\P.dpr\n"
                          L"C:\\Work\\P3\\P.dpr\nC:\\Work\\P4\\P.dpr\nほか 2 件"},
                    TCase{25000, L"見つからないプロジェクトを 25000 件削除しますか？\n\nC:\\Work\\P1\\P.dpr\n"
                                 L"C:\\Work\\P2\\P.dpr\nC:\\Work\\P3\\P.dpr\nC:\\Work\\P4\\P.dpr\nほか 24996 件"}),
    [](const testing::TestParamInfo<TCase>& info) { return "Gone" + std::to_string(info.param.gone); });
} // namespace
