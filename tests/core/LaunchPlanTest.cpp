// One start of the IDE, decided: the program, the parameter string that follows its quoted
// path, the settled splash choice, whether the launcher shows its splash window, and what is
// recorded, for the window's selection and for a project named on a command line.
#include <gtest/gtest.h>

#include "LaunchPlan.h"

namespace {
#define PROJECT L"C:\\Work\\Sample Project\\Sample.dpr"
#define D7 L"C:\\D7\\bin\\delphi32.exe"
#define D6 L"C:\\D6\\bin\\delphi32.exe"

// What asks, with what options and around it, then the plan expected. What a row leaves out
// is off, empty or 0. Two versions are installed, Delphi7 first, each with its program, and
// Delphi7 is selected in the window; LastUsed is Delphi7.
struct TPlanRow {
  const char* name;
  bool hm = false, hv = false, np = false;
  int splash = 0;
  // The window's selection.
  bool historyPage = false;
  const wchar_t* project = L"";
  bool normalBoot = false;
  // A project from a command line (project names its path), with the version asked for.
  bool direct = false, exists = true;
  const wchar_t* askedVersion = L"";
  const wchar_t* listedAs = L"";
  const wchar_t* remembered = L""; // the version remembered for the project's entry
  bool noVersions = false, noProgram = false, unreadableProgram = false, splashFile = false;
  std::vector<unsigned long> ideWindows = {};
  // Expected.
  int settledSplash = 0;
  bool splashWindow = false;
  const wchar_t* parameters = L"";
  const wchar_t* program = D7;
  const wchar_t* record = L"";
  const wchar_t* entry = L"";
  bool addEntry = false;
  const wchar_t* error = L"";
  friend void PrintTo(const TPlanRow& r, std::ostream* os) { *os << r.name; }
};

class PlanTable : public testing::TestWithParam<TPlanRow> {};

TEST_P(PlanTable, DecidesTheStart) {
  const TPlanRow& row = GetParam();
  TLaunchInput in;
  in.Options.ShowHeapMemory = row.hm;
  in.Options.HeapVerify = row.hv;
  in.Options.NoProject = row.np;
  in.Options.Splash = row.splash;
  TLaunchRequest& r = in.Request;
  r.Source = row.direct ? TLaunchSource::lsProject : TLaunchSource::lsWindow;
  r.Version = row.direct ? row.askedVersion : L"Delphi7";
  r.Project = row.project;
  r.HistoryPage = row.historyPage;
  r.NormalBootItem = row.normalBoot;
  r.ProjectExists = row.exists;
  r.ListedAs = row.listedAs;
  if (!row.noVersions)
    in.Versions = {{L"Delphi7", row.noProgram || row.unreadableProgram ? L"" : D7,
                    row.unreadableProgram ? L"'App' のデータ型が不正です" : L""},
                   {L"Delphi6", D6, L""}};
  if (*row.remembered) in.Remembered[*row.listedAs ? row.listedAs : row.project] = row.remembered;
  in.LastUsed = L"Delphi7";
  in.SplashFileExists = row.splashFile;
  in.IdeWindowOwners = row.ideWindows;
  const TLaunchPlan plan = PlanLaunch(in);
  EXPECT_EQ(plan.Error, row.error);
  if (!plan.Error.empty() && plan.Version.empty()) return;
  EXPECT_EQ(plan.Program, row.program);
  EXPECT_EQ(plan.Splash, row.settledSplash);
  EXPECT_EQ(plan.ShowSplash, row.splashWindow);
  EXPECT_EQ(plan.Parameters, row.parameters);
  EXPECT_EQ(plan.Record, row.record);
  EXPECT_EQ(plan.Entry, row.entry);
  EXPECT_EQ(plan.AddEntry, row.addEntry);
}

#define NORMAL_START .project = L"通常起動", .normalBoot = true

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Window, PlanTable,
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
        // How the string ends; only an entry of the user's list records its version.
        TPlanRow{.name = "HistoryPageEndsInTheQuote", .np = true, .historyPage = true, .project = PROJECT,
                 .normalBoot = true, .parameters = L"\"" PROJECT L"\""},
        TPlanRow{.name = "UserProjectEndsInTheQuoteWithoutNp", .np = true, .project = PROJECT,
                 .parameters = L"\"" PROJECT L"\"", .record = PROJECT},
        TPlanRow{.name = "NormalStartEndsInNp", .hm = true, .np = true, NORMAL_START, .parameters = L"-hm -np"},
        TPlanRow{.name = "NormalStartEndsInASpace", .splash = 4, NORMAL_START, .settledSplash = 4,
                 .parameters = L"-ns "},
        TPlanRow{.name = "NormalStartWithNothingIsEmpty", NORMAL_START, .parameters = L""},
        // Nothing selected is no project: no empty quoted one, and no "-np" either.
        TPlanRow{.name = "UserListWithoutSelectionGivesNoProject", .hv = true, .np = true, .parameters = L"-hv "},
        TPlanRow{.name = "EmptyHistoryGivesNoProject", .np = true, .historyPage = true, .normalBoot = true,
                 .parameters = L""},
        TPlanRow{.name = "HistoryWithoutSelectionGivesNoProject", .hm = true, .historyPage = true,
                 .parameters = L"-hm "},
        TPlanRow{.name = "HistoryPageWhileTheUserListHasAProject", .historyPage = true, .project = L"C:\\Old.dpr",
                 .parameters = L"\"C:\\Old.dpr\""},
        // A quote inside an entry is doubled; blanks stay inside the one argument.
        TPlanRow{.name = "QuoteInsideAnEntryIsDoubled", .project = L"C:\\a \"b\\\"\".dpr",
                 .parameters = L"\"C:\\a \"\"b\\\"\"\"\".dpr\"", .record = L"C:\\a \"b\\\"\".dpr"},
        // The splash choices, with and without Splash.bmp beside the launcher.
        TPlanRow{.name = "IdeSplashWithFile", .splash = 0, NORMAL_START, .splashFile = true, .parameters = L""},
        TPlanRow{.name = "SecondPicture", .splash = 2, NORMAL_START, .settledSplash = 2, .splashWindow = true,
                 .parameters = L"-ns "},
        TPlanRow{.name = "SplashFileMissingFallsBackToTheIdes", .splash = 3, NORMAL_START, .parameters = L""},
        TPlanRow{.name = "SplashFileThere", .splash = 3, NORMAL_START, .splashFile = true, .settledSplash = 3,
                 .splashWindow = true, .parameters = L"-ns "},
        TPlanRow{.name = "NoSplashGivesNsWithoutAWindow", .splash = 4, NORMAL_START, .splashFile = true,
                 .settledSplash = 4, .parameters = L"-ns "},
        TPlanRow{.name = "NoChoiceSelectedGivesNsWithoutAWindow", .splash = -1, NORMAL_START, .settledSplash = -1,
                 .parameters = L"-ns "},
        // An IDE already running, its window shown or not, leaves the splash to the IDE.
        TPlanRow{.name = "IdeOfAnotherProcessWithAPicture", .splash = 1, NORMAL_START, .ideWindows = {40},
                 .parameters = L""},
        TPlanRow{.name = "IdeOfAnotherProcessWithTheSplashFile", .splash = 3, NORMAL_START, .splashFile = true,
                 .ideWindows = {40}, .parameters = L""},
        TPlanRow{.name = "IdeOfAnotherProcessWithNoSplash", .hm = true, .splash = 4, NORMAL_START,
                 .ideWindows = {40}, .parameters = L"-hm "},
        TPlanRow{.name = "TwoIdesLeaveTheSplashToTheIde", .splash = 2, NORMAL_START, .ideWindows = {52, 40},
                 .parameters = L""},
        // A version without a program starts nothing, and says which.
        TPlanRow{.name = "VersionWithoutAProgram", .splash = 1, .project = PROJECT, .noProgram = true,
                 .settledSplash = 1, .splashWindow = true, .parameters = L"-ns \"" PROJECT L"\"", .program = L"",
                 .error = L"IDE を起動できません: バージョン Delphi7 にはプログラムが登録されていません。"},
        // A program that cannot be read is never replaced by another version's.
        TPlanRow{.name = "VersionWhoseProgramCannotBeRead", .project = PROJECT, .unreadableProgram = true,
                 .parameters = L"\"" PROJECT L"\"", .program = L"",
                 .error = L"IDE を起動できません: 'App' のデータ型が不正です"},
        TPlanRow{.name = "NoVersionInstalled", NORMAL_START, .noVersions = true,
                 .error = L"IDE を起動できません: IDE のバージョンが登録されていません。"}),
// clang-format on
    [](const testing::TestParamInfo<TPlanRow>& info) { return std::string(info.param.name); });

#define DIRECT .project = PROJECT, .direct = true

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Project, PlanTable,
    testing::Values(
        // The project is the entry: added when no entry names its file, its version recorded;
        // "-np" never applies.
        TPlanRow{.name = "NewProjectIsAdded", .np = true, DIRECT, .parameters = L"\"" PROJECT L"\"",
                 .record = PROJECT, .entry = PROJECT, .addEntry = true},
        TPlanRow{.name = "ListedProjectKeepsItsEntrysText", .hm = true, DIRECT,
                 .listedAs = L"c:\\work\\sample project\\SAMPLE.DPR",
                 .parameters = L"-hm \"c:\\work\\sample project\\SAMPLE.DPR\"",
                 .record = L"c:\\work\\sample project\\SAMPLE.DPR", .entry = L"c:\\work\\sample project\\SAMPLE.DPR"},
        // The version: asked for, else the entry's own, else the last one used, else the first.
        TPlanRow{.name = "AskedVersion", DIRECT, .askedVersion = L"delphi6", .remembered = L"Delphi7",
                 .parameters = L"\"" PROJECT L"\"", .program = D6, .record = PROJECT, .entry = PROJECT,
                 .addEntry = true},
        TPlanRow{.name = "RememberedVersion", DIRECT, .listedAs = PROJECT, .remembered = L"Delphi6",
                 .parameters = L"\"" PROJECT L"\"", .program = D6, .record = PROJECT, .entry = PROJECT},
        TPlanRow{.name = "RememberedVersionGoneFallsBackToTheLastUsed", DIRECT, .listedAs = PROJECT,
                 .remembered = L"Delphi5", .parameters = L"\"" PROJECT L"\"", .record = PROJECT, .entry = PROJECT},
        // The splash of a direct start is settled as the window's.
        TPlanRow{.name = "DirectStartWithAPicture", .splash = 1, DIRECT, .settledSplash = 1, .splashWindow = true,
                 .parameters = L"-ns \"" PROJECT L"\"", .record = PROJECT, .entry = PROJECT, .addEntry = true},
        TPlanRow{.name = "DirectStartBesideAnotherIde", .splash = 1, DIRECT, .ideWindows = {40},
                 .parameters = L"\"" PROJECT L"\"", .record = PROJECT, .entry = PROJECT, .addEntry = true},
        // What starts nothing: the reason, and no entry is added.
        TPlanRow{.name = "MissingProjectFile", DIRECT, .exists = false,
                 .error = L"プロジェクトファイルが見つかりません: " PROJECT},
        TPlanRow{.name = "UnknownVersion", DIRECT, .askedVersion = L"Delphi5",
                 .error = L"IDE を起動できません: バージョン Delphi5 は登録されていません。"},
        TPlanRow{.name = "NoVersions", DIRECT, .noVersions = true,
                 .error = L"IDE を起動できません: IDE のバージョンが登録されていません。"},
        // A version without a program: selected with the entry, so that the user sees which.
        TPlanRow{.name = "ProjectsVersionWithoutAProgram", DIRECT, .noProgram = true,
                 .parameters = L"\"" PROJECT L"\"", .program = L"", .entry = PROJECT, .addEntry = true,
                 .error = L"IDE を起動できません: バージョン Delphi7 にはプログラムが登録されていません。"},
        TPlanRow{.name = "ProjectsVersionWhoseProgramCannotBeRead", DIRECT, .unreadableProgram = true,
                 .parameters = L"\"" PROJECT L"\"", .program = L"", .entry = PROJECT, .addEntry = true,
                 .error = L"IDE を起動できません: 'App' のデータ型が不正です"}),
// clang-format on
    [](const testing::TestParamInfo<TPlanRow>& info) { return std::string(info.param.name); });
} // namespace
