// The jump list's links from the projects in progress.
#include <gtest/gtest.h>

#include "JumpListPlan.h"

namespace {
const std::vector<std::wstring> Actives{L"通常起動", L"C:\\Work\\A.dpr", L"C:\\新しい フォルダ\\B.bpg",
                                        L"C:\\Work\\C.dpk"};
const std::map<std::wstring, std::wstring> Versions{{L"C:\\新しい フォルダ\\B.bpg", L"Delphi 5"}};

std::vector<std::wstring> Titles(const std::vector<TJumpLink>& links) {
  std::vector<std::wstring> titles;
  for (const auto& l : links) titles.push_back(l.Title);
  return titles;
}

TEST(JumpListPlan, EachProjectInListOrderStartsWithItsVersion) {
  const auto links = PlanJumpList(Actives, Versions, 10, {});
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], (TJumpLink{L"\"C:\\Work\\A.dpr\"", L"A.dpr", L"C:\\Work\\A.dpr"}));
  EXPECT_EQ(links[1], (TJumpLink{L"\"Delphi 5\" \"C:\\新しい フォルダ\\B.bpg\"", L"B.bpg",
                                 L"C:\\新しい フォルダ\\B.bpg\nIDE: Delphi 5"}));
  EXPECT_EQ(links[2].Title, L"C.dpk");
}

// The slots, the removed links, duplicates and the normal start, each against the whole list.
struct TSlotsRow {
  const char* name;
  size_t slots;
  std::vector<std::wstring> removed;
  std::vector<std::wstring> titles;
  friend void PrintTo(const TSlotsRow& r, std::ostream* os) { *os << r.name; }
};

class JumpListRows : public testing::TestWithParam<TSlotsRow> {};

TEST_P(JumpListRows, OffersWhatFitsAndWhatTheUserKept) {
  std::vector<std::wstring> actives = Actives;
  actives.push_back(L"c:\\work\\a.DPR"); // the same file once more, in other case
  EXPECT_EQ(Titles(PlanJumpList(actives, Versions, GetParam().slots, GetParam().removed)), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, JumpListRows,
    testing::Values(TSlotsRow{"AllFit", 10, {}, {L"A.dpr", L"B.bpg", L"C.dpk"}},
                    TSlotsRow{"TwoSlots", 2, {}, {L"A.dpr", L"B.bpg"}},
                    TSlotsRow{"NoSlots", 0, {}, {}},
                    TSlotsRow{"RemovedWithItsVersion", 10, {L"\"Delphi 5\" \"C:\\新しい フォルダ\\B.bpg\""},
                              {L"A.dpr", L"C.dpk"}},
                    // Removed while it had no version yet: still removed.
                    TSlotsRow{"RemovedBeforeItHadAVersion", 2, {L"\"C:\\新しい フォルダ\\B.bpg\""}, {L"A.dpr", L"C.dpk"}},
                    TSlotsRow{"RemovedInOtherCase", 10, {L"\"C:\\WORK\\A.DPR\""}, {L"B.bpg", L"C.dpk"}}),
    [](const testing::TestParamInfo<TSlotsRow>& info) { return std::string(info.param.name); });

TEST(JumpListPlan, OnlyTheNormalStartGivesNoLink) {
  EXPECT_TRUE(PlanJumpList({L"通常起動"}, {}, 10, {}).empty());
  EXPECT_TRUE(PlanJumpList({}, {}, 10, {}).empty());
}

TEST(JumpListPlan, TheProjectOfALinkIsItsLastArgument) {
  EXPECT_EQ(JumpLinkProject(L"\"7.0\" \"C:\\A B\\a.dpr\""), L"C:\\A B\\a.dpr");
  EXPECT_EQ(JumpLinkProject(L"\"C:\\a.dpr\""), L"C:\\a.dpr");
  EXPECT_EQ(JumpLinkProject(L""), L"");
}
} // namespace
