// What a press of Boot starts: the settled splash choice, whether the launcher shows its
// splash window, and the parameter string that follows the IDE's quoted path.
#include <gtest/gtest.h>

#include "LaunchPlan.h"

namespace {
// The window's state, then the plan expected. What a row leaves out is off, empty or 0; the
// normal start is the user's list's first item, selected.
struct TPlanRow {
  const char* name;
  bool hm = false, hv = false, np = false;
  int splash = 0;
  bool historyPage = false;
  const wchar_t* project = L"";
  bool normalBoot = false, splashFile = false, ideRunning = false;
  int settledSplash = 0;
  bool splashWindow = false;
  const wchar_t* parameters = L"";
  friend void PrintTo(const TPlanRow& r, std::ostream* os) { *os << r.name; }
};

class PlanTable : public testing::TestWithParam<TPlanRow> {};

TEST_P(PlanTable, SettlesTheSplashAndComposesTheParameters) {
  const TPlanRow& row = GetParam();
  TLaunchState state;
  state.ShowHeapMemory = row.hm;
  state.HeapVerify = row.hv;
  state.NoProject = row.np;
  state.Splash = row.splash;
  state.HistoryPage = row.historyPage;
  state.Project = row.project;
  state.NormalBootItem = row.normalBoot;
  state.SplashFileExists = row.splashFile;
  state.IdeRunning = row.ideRunning;
  const TLaunchPlan plan = PlanLaunch(state);
  EXPECT_EQ(plan.Splash, row.settledSplash);
  EXPECT_EQ(plan.ShowSplash, row.splashWindow);
  EXPECT_EQ(plan.Parameters, row.parameters);
}

#define NORMAL_START .project = L"通常起動", .normalBoot = true
#define PROJECT L"C:\\Work\\Sample Project\\Sample.dpr"

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, PlanTable,
    testing::Values(
        // Each switch alone, with the text it appends.
        TPlanRow{.name = "HeapMonitor", .hm = true, NORMAL_START, .parameters = L"-hm "},
        TPlanRow{.name = "HeapVerify", .hv = true, NORMAL_START, .parameters = L"-hv "},
        TPlanRow{.name = "IdeSplashOff", .splash = 1, NORMAL_START, .settledSplash = 1, .splashWindow = true,
                 .parameters = L"-ns "},
        TPlanRow{.name = "NoProject", .np = true, NORMAL_START, .parameters = L"-np"},
        // Every switch, in this order, before the project.
        TPlanRow{.name = "EverySwitchBeforeTheHistoryProject", .hm = true, .hv = true, .np = true, .splash = 2,
                 .historyPage = true, .project = PROJECT, .normalBoot = true, .settledSplash = 2,
                 .splashWindow = true, .parameters = L"-hm -hv -ns \"" PROJECT L"\""},
        // How the string ends.
        TPlanRow{.name = "HistoryPageEndsInTheQuote", .np = true, .historyPage = true, .project = PROJECT,
                 .normalBoot = true, .parameters = L"\"" PROJECT L"\""},
        TPlanRow{.name = "UserProjectEndsInTheQuoteWithoutNp", .np = true, .project = PROJECT,
                 .parameters = L"\"" PROJECT L"\""},
        TPlanRow{.name = "UserListWithoutSelectionEndsInTwoQuotes", .hv = true, .parameters = L"-hv \"\""},
        TPlanRow{.name = "NormalStartEndsInNp", .hm = true, .np = true, NORMAL_START, .parameters = L"-hm -np"},
        TPlanRow{.name = "NormalStartEndsInASpace", .splash = 4, NORMAL_START, .settledSplash = 4,
                 .parameters = L"-ns "},
        TPlanRow{.name = "NormalStartWithNothingIsEmpty", NORMAL_START, .parameters = L""},
        // The history page takes its own list, an empty one too.
        TPlanRow{.name = "EmptyHistoryEndsInTwoQuotes", .historyPage = true, .normalBoot = true,
                 .parameters = L"\"\""},
        TPlanRow{.name = "HistoryPageWhileTheUserListHasAProject", .historyPage = true, .project = L"C:\\Old.dpr",
                 .parameters = L"\"C:\\Old.dpr\""},
        // A quote inside an entry is doubled; blanks stay inside the one argument.
        TPlanRow{.name = "QuoteInsideAnEntryIsDoubled", .project = L"C:\\a \"b\\\"\".dpr",
                 .parameters = L"\"C:\\a \"\"b\\\"\"\"\".dpr\""},
        // The splash choices, with and without Splash.bmp beside the launcher.
        TPlanRow{.name = "IdeSplashWithoutFile", .splash = 0, NORMAL_START, .parameters = L""},
        TPlanRow{.name = "IdeSplashWithFile", .splash = 0, NORMAL_START, .splashFile = true, .parameters = L""},
        TPlanRow{.name = "FirstPictureWithoutFile", .splash = 1, NORMAL_START, .settledSplash = 1,
                 .splashWindow = true, .parameters = L"-ns "},
        TPlanRow{.name = "FirstPictureWithFile", .splash = 1, NORMAL_START, .splashFile = true, .settledSplash = 1,
                 .splashWindow = true, .parameters = L"-ns "},
        TPlanRow{.name = "SecondPictureWithoutFile", .splash = 2, NORMAL_START, .settledSplash = 2,
                 .splashWindow = true, .parameters = L"-ns "},
        TPlanRow{.name = "SecondPictureWithFile", .splash = 2, NORMAL_START, .splashFile = true, .settledSplash = 2,
                 .splashWindow = true, .parameters = L"-ns "},
        TPlanRow{.name = "SplashFileMissingFallsBackToTheIdes", .splash = 3, NORMAL_START, .parameters = L""},
        TPlanRow{.name = "SplashFileThere", .splash = 3, NORMAL_START, .splashFile = true, .settledSplash = 3,
                 .splashWindow = true, .parameters = L"-ns "},
        TPlanRow{.name = "NoSplashWithoutFileGivesNsWithoutAWindow", .splash = 4, NORMAL_START, .settledSplash = 4,
                 .parameters = L"-ns "},
        TPlanRow{.name = "NoSplashWithFileGivesNsWithoutAWindow", .splash = 4, NORMAL_START, .splashFile = true,
                 .settledSplash = 4, .parameters = L"-ns "},
        TPlanRow{.name = "NoChoiceSelectedGivesNsWithoutAWindow", .splash = -1, NORMAL_START, .settledSplash = -1,
                 .parameters = L"-ns "},
        // An IDE that already runs, its window shown or not, leaves the splash to the IDE.
        TPlanRow{.name = "IdeRunningWithAPicture", .splash = 1, NORMAL_START, .ideRunning = true, .parameters = L""},
        TPlanRow{.name = "IdeRunningWithTheSplashFile", .splash = 3, NORMAL_START, .splashFile = true,
                 .ideRunning = true, .parameters = L""},
        TPlanRow{.name = "IdeRunningWithNoSplash", .hm = true, .splash = 4, NORMAL_START, .ideRunning = true,
                 .parameters = L"-hm "}),
// clang-format on
    [](const testing::TestParamInfo<TPlanRow>& info) { return std::string(info.param.name); });
} // namespace
