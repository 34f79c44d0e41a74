// A version per project in progress and the direct start `Quorvane.exe [VERSION] PROJECT`, with
// the stand-in IDE registered under two versions at two different paths.
#include "Launcher.h"

namespace {
const std::wstring ProjectA = L"C:\\Work\\Versions\\A.dpr";
const std::wstring ProjectB = L"C:\\Work\\Versions\\B.dpr";
const std::wstring NewProject = L"C:\\Work\\New Dir\\N.dpr";

class Versions : public Launcher {
protected:
  std::wstring ide6;

  void SetUp() override {
    Launcher::SetUp();
    CreateDirectoryW((dir + L"Delphi 6").c_str(), nullptr);
    ide6 = dir + L"Delphi 6\\delphi32.exe";
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_STANDIN_EXE).c_str(), ide6.c_str(), FALSE));
    RegAdd(L"Delphi6", L"App", ide6);
    RegAdd(L"Delphi6\\Closed Projects", L"File_0", L"0,'C:\\Work\\Six\\Six.dpr',2");
    RegAdd(L"Delphi7", L"App", ide);
    RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'C:\\Work\\Seven\\Seven.dpr',2");
    for (const wchar_t* folder : {L"C:\\Work", L"C:\\Work\\Versions", L"C:\\Work\\New Dir"})
      CreateDirectoryW(folder, nullptr);
    for (const std::wstring& p : {ProjectA, ProjectB, NewProject}) ASSERT_TRUE(WriteFileBytes(p, "program P;"));
  }
  void TearDown() override {
    Launcher::TearDown();
    DeleteFileW(ide6.c_str());
    RemoveDirectoryW((dir + L"Delphi 6").c_str());
    for (const std::wstring& p : {ProjectA, ProjectB, NewProject}) DeleteFileW(p.c_str());
  }

  std::wstring QuotedIde6() const { return L"\"" + ide6 + L"\""; }

};

TEST_F(Versions, AProjectStartedWithAVersionBringsItBackWhenSelected) {
  SaveState({L"通常起動", ProjectA, ProjectB}, 1, L"Delphi7");
  Start(L"Delphi6");
  ASSERT_EQ(Version(), L"Delphi6");
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde6() + L" \"" + ProjectA + L"\""});
  EXPECT_EQ(Saved().Versions, (std::map<std::wstring, std::wstring>{{ProjectA, L"Delphi6"}}));
  EndStandIns();

  // The next start opens with another version and the normal start selected.
  TFormSettings s = Saved();
  s.LastUseIDE = L"Delphi7";
  s.ActiveItemIndex = 0;
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, s);
  Start(L"");
  ASSERT_EQ(Version(), L"Delphi7");
  FocusMain();
  ClickRow(1);
  EXPECT_TRUE(WaitFor([&] { return Version() == L"Delphi6"; }));
  EXPECT_EQ(History(), std::vector<std::wstring>{L"C:\\Work\\Six\\Six.dpr"});

  // An entry without a version, and the normal start, leave the version alone.
  Keys(L"Down");
  EXPECT_TRUE(WaitFor([&] { return Selected() == 2; }));
  Keys(L"Home");
  EXPECT_TRUE(WaitFor([&] { return Selected() == 0; }));
  Sleep(300);
  EXPECT_EQ(Version(), L"Delphi6");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());

  // Uninstalled: selecting the entry changes nothing, and the list keeps it with its version.
  RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\\Delphi6\" /f");
  s = Saved();
  s.ActiveItemIndex = 0;
  SaveLikeFormDestroy(exe, files, s);
  Start(L"");
  ASSERT_EQ(Version(), L"Delphi7");
  FocusMain();
  ClickRow(1);
  EXPECT_TRUE(WaitFor([&] { return Selected() == 1; }));
  Sleep(300);
  EXPECT_EQ(Version(), L"Delphi7");
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", ProjectA, ProjectB}));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Saved().Versions, (std::map<std::wstring, std::wstring>{{ProjectA, L"Delphi6"}}));
}

TEST_F(Versions, ADirectStartStartsTheProjectWithoutTheWindowAndRemembersItsVersion) {
  SaveState({L"通常起動", ProjectA}, 0, L"Delphi7", {}, true);
  ASSERT_NO_FATAL_FAILURE(Spawn(L"Delphi6 \"" + NewProject + L"\""));
  EXPECT_FALSE(MainEverVisibleUntilEnd()) << "the main window showed";
  ASSERT_TRUE(Ended());
  // It ended once the IDE's window showed.
  HWND ideWindow = IdeWindow();
  ASSERT_NE(ideWindow, nullptr);
  EXPECT_TRUE(IsWindowVisible(ideWindow));
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde6() + L" -hm \"" + NewProject + L"\""});
  TFormSettings saved = Saved();
  EXPECT_EQ(saved.Actives, (std::vector<std::wstring>{L"通常起動", ProjectA, NewProject}));
  EXPECT_EQ(saved.ActiveItemIndex, 2);
  EXPECT_EQ(saved.LastUseIDE, L"Delphi6");
  EXPECT_EQ(saved.Versions, (std::map<std::wstring, std::wstring>{{NewProject, L"Delphi6"}}));
  EndStandIns();

  // The project alone: its remembered version, not the last one used; the entry not doubled,
  // found in other letter case.
  saved.LastUseIDE = L"Delphi7";
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, saved);
  ASSERT_NO_FATAL_FAILURE(Spawn(L"\"C:\\work\\new dir\\n.DPR\""));
  EXPECT_FALSE(MainEverVisibleUntilEnd()) << "the main window showed";
  ASSERT_TRUE(Ended());
  const auto lines = IdeCommandLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], QuotedIde6() + L" -hm \"" + NewProject + L"\"");
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", ProjectA, NewProject}));
}

TEST_F(Versions, ALaterDirectStartIsStartedByTheOpenWindow) {
  SaveState({L"通常起動"}, 0, L"Delphi7");
  Start(L"");
  std::wstring cmd = L"\"" + exe + L"\" Delphi6 \"" + NewProject + L"\"";
  EXPECT_EQ(RunCommand(cmd), 0u);
  ASSERT_TRUE(Ended()) << "the open window did not start the project";
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde6() + L" \"" + NewProject + L"\""});
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", NewProject}));
}

TEST_F(Versions, AMissingProjectShowsTheWindowWithABoxThatNamesIt) {
  SaveState({L"通常起動", ProjectA}, 1, L"Delphi7");
  const std::wstring gone = L"C:\\Work\\Gone Dir\\G.dpr";
  Spawn(L"\"" + gone + L"\"");
  HWND box = WaitForOwnWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(BoxText(box).find(gone), std::wstring::npos) << testing::PrintToString(BoxText(box));
  main = FindWindowW(L"TQuorvane", nullptr);
  EXPECT_TRUE(main && IsWindowVisible(main));
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", ProjectA}));
  EXPECT_TRUE(IdeCommandLines().empty());
  PostMessageW(box, WM_CLOSE, 0, 0);
}
} // namespace

namespace {
// A version without a program, and an IDE that ends before its window shows: the window opens
// with the reason, and the project is selected for another try.
TEST_F(Versions, ADirectStartThatCannotHappenShowsTheWindowWithTheReason) {
  RegAdd(L"Delphi5\\Closed Projects", L"File_0", L"0,'C:\\Work\\Five\\Five.dpr',2");
  SaveState({L"通常起動"}, 0, L"Delphi7");
  Spawn(L"Delphi5 \"" + NewProject + L"\"");
  HWND box = WaitForOwnWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(BoxText(box).find(L"Delphi5"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  main = FindWindowW(L"TQuorvane", nullptr);
  EXPECT_TRUE(main && IsWindowVisible(main));
  EXPECT_TRUE(IdeCommandLines().empty());
  PostMessageW(box, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());

  SetEnvironmentVariableW(L"QV_IDE_EXIT_CODE", L"3");
  SetIdeTiming(5000, 200);
  Spawn(L"Delphi6 \"" + NewProject + L"\"");
  box = WaitForOwnWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(BoxText(box).find(ide6), std::wstring::npos) << testing::PrintToString(BoxText(box));
  main = FindWindowW(L"TQuorvane", nullptr);
  EXPECT_TRUE(main && IsWindowVisible(main));
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", NewProject}));
  EXPECT_EQ(Selected(), 1);
  PostMessageW(box, WM_CLOSE, 0, 0);
}

// The IDE's hidden main window exists before the launcher's window is made: the stand-in holds
// the launcher still from its first step until its window exists, and the launcher, with a long
// list to read first, has not come near its window by then. The splash chosen still stands,
// since only an IDE that ran before the start leaves the splash to the IDE.
TEST_F(Versions, ADirectStartKeepsItsSplashWhenItsIdesWindowComesBeforeTheLaunchersWindow) {
  TFormSettings s;
  for (int i = 0; i < 20000; ++i) s.Actives.push_back(L"C:\\Work\\Long\\P" + std::to_wstring(i) + L".dpr");
  s.LastUseIDE = L"Delphi7";
  s.Splash = 1;
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, s);
  SetIdeTiming(8000, 30000);
  SetEnvironmentVariableW(L"QV_IDE_HOLD_STARTER", L"1");
  Spawn(L"\"" + NewProject + L"\"");
  SetEnvironmentVariableW(L"QV_IDE_HOLD_STARTER", nullptr);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([&] { return IdeWindow() != nullptr; }, 20000));
  // The splash shows once the launcher's window is made.
  EXPECT_EQ(OwnWindow(L"TShowSplash"), nullptr) << "the launcher's window came first: the fixture shows nothing";
  EXPECT_NE(WaitForOwnWindow(L"TShowSplash"), nullptr) << "no splash";
  ASSERT_TRUE(Ended(30000));
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + L" -ns \"" + NewProject + L"\""});
  EXPECT_EQ(Saved().Splash, 1);
}

// A start from the command line whose IDE never shows its window, with or without a splash of
// ours: within seconds the launcher's window shows, waiting, with 起動中止; Esc there ends the
// launcher at once, the IDE left running and the project kept in the list.
class HiddenWait : public Versions, public testing::WithParamInterface<int> {};

TEST_P(HiddenWait, ShowsTheWindowWithItsWayOutAndEscLeaves) {
  SaveState({L"通常起動"}, 0, L"Delphi7");
  TFormSettings s = Saved();
  s.Splash = GetParam();
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, s);
  // The IDE outlives the whole test, however slow the machine: it is looked for at the end.
  SetIdeTiming(0, 180000);
  SetEnvironmentVariableW(L"QV_IDE_DELAY", L"never");
  ASSERT_NO_FATAL_FAILURE(Spawn(L"\"" + NewProject + L"\""));
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  ASSERT_TRUE(WaitFor(
      [&] {
        main = FindWindowW(L"TQuorvane", nullptr);
        return main && IsWindowVisible(main);
      },
      10000))
      << "nothing of the launcher shows";
  EXPECT_TRUE(WaitFor(
      [&] {
        const HWND splash = OwnWindow(L"TShowSplash");
        return !splash || !IsWindowVisible(splash);
      },
      2000))
      << "the splash stands over the way out";
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", NewProject}));
  FocusMain();
  Keys(L"Escape");
  EXPECT_TRUE(Ended(2000)) << "the launcher still waits";
  ASSERT_TRUE(Ended());
  const HWND ide = IdeWindow();
  ASSERT_NE(ide, nullptr) << "the IDE was ended";
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + (GetParam() ? L" -ns" : L"") + L" \"" +
                                                          NewProject + L"\""});
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", NewProject}));
  EXPECT_EQ(Saved().Versions, (std::map<std::wstring, std::wstring>{{NewProject, L"Delphi7"}}));
}

INSTANTIATE_TEST_SUITE_P(Splash, HiddenWait, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return "Choice" + std::to_string(info.param); });

// While the IDE shows a window of its own (its splash) the launcher stays out of sight; a later
// start meanwhile brings the waiting launcher to the front at once, with its way out.
TEST_F(Versions, ALaterStartDuringAnUnseenWaitBringsTheWaitingLauncherToTheFront) {
  SaveState({L"通常起動"}, 0, L"Delphi7");
  SetIdeTiming(0, 180000);
  SetEnvironmentVariableW(L"QV_IDE_DELAY", L"never");
  SetEnvironmentVariableW(L"QV_IDE_SPLASH", L"1");
  Spawn(L"\"" + NewProject + L"\"");
  SetEnvironmentVariableW(L"QV_IDE_SPLASH", nullptr);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([&] { return FindWindowW(L"TStandInSplash", nullptr) != nullptr; }));
  // Past the few seconds a wait with nothing of the IDE's on screen is given.
  Sleep(7000);
  main = FindWindowW(L"TQuorvane", nullptr);
  ASSERT_TRUE(main);
  EXPECT_FALSE(IsWindowVisible(main)) << "shown over the IDE's own splash";

  std::wstring cmd = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION later{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &later));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && GetForegroundWindow() == main; }, 5000))
      << "the waiting launcher stayed out of sight";
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_NE(IdeWindow(), nullptr) << "the IDE was ended";
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", NewProject}));
  // The later start then opens a window of its own.
  HWND own = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    for (HWND w : TopLevelOfClass(L"TQuorvane"))
      if (IsWindowVisible(w) && ProcessOf(w) == later.dwProcessId) own = w;
    return own != nullptr;
  }));
  if (own) PostMessageW(own, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(later.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(later.hProcess, 1);
  CloseHandle(later.hThread);
  CloseHandle(later.hProcess);
}
} // namespace
