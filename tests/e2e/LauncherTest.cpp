// The program as the user meets it at start: the versions, the one named on the command line,
// its history, help: the help file in its viewer, or the help the program carries, and what
// the start loads.
#include "Launcher.h"

#include "ProcessModules.h"

namespace {
// With its settings file beside it, the program's taskbar identity is the system's own: the
// shell, a library of megabytes, is not loaded to show the window (only a save's jump list
// loads it).
TEST_F(Launcher, AStartWithItsSettingsBesideItLeavesTheShellUnloaded) {
  RegAdd(L"Delphi7", L"App", ide);
  SaveProjectSelected(L"C:\\Work\\Sample Project\\Sample.dpr");
  ASSERT_NO_FATAL_FAILURE(Start(L""));
  Sleep(500);
  const auto loaded = LoadedModules(pi.hProcess);
  ASSERT_NE(std::find(loaded.begin(), loaded.end(), L"user32.dll"), loaded.end()) << "no libraries listed";
  EXPECT_EQ(std::find(loaded.begin(), loaded.end(), L"shell32.dll"), loaded.end());
}

TEST_F(Launcher, ShowsTheInstalledVersionsAndTheSelectedOnesHistory) {
  RegAdd(L"Delphi7", L"App", ide);
  RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'C:\\Work\\Sample Project\\Sample.dpr',2");
  RegAdd(L"Delphi7\\Closed Projects", L"File_1", L"0,'C:\\作業\\表示.dpr',1");
  RegAdd(L"Delphi6", L"App", L"C:\\D6\\delphi32.exe");
  RegAdd(L"Delphi6\\Closed Projects", L"File_0", L"0,'C:\\Old\\Legacy.dpr',0");
  // The version named on the command line, in other letter case, is the one selected.
  Start(L"DELPHI7");
  EXPECT_EQ(Text(main), L"Delphi ");
  auto combos = Children(main, L"ComboBox");
  ASSERT_EQ(combos.size(), 1u);
  auto versions = Items(combos[0], CB_GETCOUNT, CB_GETLBTEXT);
  std::sort(versions.begin(), versions.end());
  EXPECT_EQ(versions, (std::vector<std::wstring>{L"Delphi6", L"Delphi7"}));
  wchar_t selected[64] = {};
  SendMessageW(combos[0], CB_GETLBTEXT, SendMessageW(combos[0], CB_GETCURSEL, 0, 0), LPARAM(selected));
  EXPECT_STREQ(selected, L"Delphi7");
  auto lists = Children(main, L"ListBox");
  ASSERT_EQ(lists.size(), 2u);
  std::vector<std::vector<std::wstring>> contents{Items(lists[0], LB_GETCOUNT, LB_GETTEXT),
                                                  Items(lists[1], LB_GETCOUNT, LB_GETTEXT)};
  EXPECT_NE(std::find(contents.begin(), contents.end(), std::vector<std::wstring>{L"通常起動"}), contents.end());
  const std::vector<std::wstring> history{L"C:\\Work\\Sample Project\\Sample.dpr", L"C:\\作業\\表示.dpr"};
  EXPECT_NE(std::find(contents.begin(), contents.end(), history), contents.end());
}

// The text of a window of another process, however long.
std::wstring LongText(HWND w) {
  std::wstring text(size_t(SendMessageW(w, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(size_t(SendMessageW(w, WM_GETTEXT, text.size(), LPARAM(text.data()))));
  return text;
}

std::wstring ImageName(DWORD pid) {
  std::wstring name;
  if (HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
    wchar_t buf[MAX_PATH];
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(p, 0, buf, &size)) name.assign(buf, size);
    CloseHandle(p);
  }
  return name;
}

// Another program's visible top-level window that was not there before.
HWND NewForeignWindow(const std::vector<HWND>& before, DWORD ownPid) {
  for (HWND w : VisibleTopLevel())
    if (std::find(before.begin(), before.end(), w) == before.end() && ProcessOf(w) != ownPid) return w;
  return nullptr;
}

TEST_F(Launcher, HelpWithoutAHelpFileShowsTheBuiltInHelpUntilEscOrClose) {
  RegAdd(L"Delphi7", L"App", ide);
  Start(L"");
  HWND helpButton = Button(L"ヘルプ(&H)");
  ASSERT_NE(helpButton, nullptr);
  FocusMain();
  const std::vector<HWND> before = VisibleTopLevel();
  Click(helpButton);
  HWND help = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (help = OwnWindow(L"TQuorvaneHelp")) != nullptr; }));
  EXPECT_EQ(Text(help), L"Quorvane ヘルプ");
  // Above the main window and without a taskbar button of its own; no viewer was started.
  EXPECT_EQ(GetWindow(help, GW_OWNER), main);
  EXPECT_EQ(NewForeignWindow(before, pi.dwProcessId), nullptr);

  const auto edits = Children(help, L"Edit");
  ASSERT_EQ(edits.size(), 1u);
  const std::wstring body = LongText(edits[0]);
  const std::string version = QV_PROJECT_VERSION;
  for (const std::wstring& part :
       {L"Quorvane バージョン " + std::wstring(version.begin(), version.end()), L"プログラムのフォルダ: " + dir,
        std::wstring(L"同じフォルダの Quorvane.ini に保存"), std::wstring(L"%APPDATA%\\Quorvane\\Quorvane.ini"),
        std::wstring(L"現在進行中のプロジェクト(P)"), std::wstring(L"起動時サウンド(T)"), std::wstring(L"Esc …"),
        std::wstring(L"F1 …"), std::wstring(L"Ctrl+↑ / Ctrl+↓"), std::wstring(L"Quorvane.exe [バージョン]")})
    EXPECT_NE(body.find(part), std::wstring::npos) << "missing: " << testing::PrintToString(part);

  // Esc closes it and the main window has the keyboard again: Enter on the help button,
  // which kept the focus, brings the help back.
  Keys(L"Escape");
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(help); }));
  EXPECT_TRUE(Running());
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return OwnWindow(L"TQuorvaneHelp") != nullptr; }));
  EXPECT_EQ(OwnWindow(L"TQuorvaneHelp"), help) << "a second help window";

  HWND close = nullptr;
  for (HWND b : Children(help, L"Button"))
    if (Text(b) == L"閉じる(&C)") close = b;
  ASSERT_NE(close, nullptr);
  Click(close);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(help); }));
  EXPECT_TRUE(Running());
}

TEST_F(Launcher, HelpWithAHelpFileOpensItInTheViewer) {
  RegAdd(L"Delphi7", L"App", ide);
  // Removed at the end, however the test ends: the next test of this process uses the folder.
  struct RemovedAtEnd {
    std::wstring path;
    ~RemovedAtEnd() { DeleteFileW(path.c_str()); }
  } helpFile{dir + L"Quorvane.hlp"};
  ASSERT_TRUE(WriteFileBytes(helpFile.path, "not a real help file"));
  Start(L"");
  HWND helpButton = Button(L"ヘルプ(&H)");
  ASSERT_NE(helpButton, nullptr);
  const std::vector<HWND> before = VisibleTopLevel();
  PostMessageW(helpButton, BM_CLICK, 0, 0);
  // The viewer opens the file, or reports what it makes of it, in a window of its own.
  HWND viewer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (viewer = NewForeignWindow(before, pi.dwProcessId)) != nullptr; }));
  const DWORD viewerPid = ProcessOf(viewer);
  std::wstring image = ImageName(viewerPid);
  std::transform(image.begin(), image.end(), image.begin(), ::towlower);
  EXPECT_NE(image.find(L"winhlp32"), std::wstring::npos) << testing::PrintToString(image);
  EXPECT_EQ(OwnWindow(L"TQuorvaneHelp"), nullptr);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 500), DWORD(WAIT_TIMEOUT));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  // The viewer holds the help file until it has ended.
  if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, viewerPid)) {
    TerminateProcess(p, 0);
    WaitForSingleObject(p, 5000);
    CloseHandle(p);
  }
}
} // namespace
