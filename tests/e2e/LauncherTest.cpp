// The program as the user meets it at start: the versions, the one named on the command line,
// its history, and help.
#include "Launcher.h"

namespace {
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

TEST_F(Launcher, HelpWithoutAHelpFileLeavesTheProgramRunning) {
  RegAdd(L"Delphi7", L"App", ide);
  Start(L"");
  HWND help = nullptr;
  for (HWND b : Children(main, L"Button"))
    if (Text(b) == L"ヘルプ(&H)") help = b;
  ASSERT_NE(help, nullptr);
  const std::vector<HWND> before = VisibleTopLevel();
  PostMessageW(help, BM_CLICK, 0, 0);
  // The viewer reports the missing file in a window of its own.
  HWND viewer = nullptr;
  for (int i = 0; i < 1000 && !viewer; ++i, Sleep(10))
    for (HWND w : VisibleTopLevel())
      if (std::find(before.begin(), before.end(), w) == before.end() && w != main) viewer = w;
  ASSERT_NE(viewer, nullptr);
  DWORD viewerPid = 0;
  GetWindowThreadProcessId(viewer, &viewerPid);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 500), DWORD(WAIT_TIMEOUT));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, viewerPid)) {
    TerminateProcess(p, 0);
    CloseHandle(p);
  }
}
} // namespace
