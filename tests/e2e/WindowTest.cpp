// The main window worked with keys and the mouse as a user works it: projects added through
// the file dialog, moved, deleted and copied from the history; what the close writes to disk;
// what the next start restores; the version chosen when the command line names none known.
#include "Launcher.h"

#include <commctrl.h>

namespace {

class Window : public Launcher {
protected:
  void SetUp() override {
    Launcher::SetUp();
    RegAdd(L"Delphi6", L"App", L"C:\\D6\\delphi32.exe");
    RegAdd(L"Delphi7", L"App", ide);
    RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'C:\\Work\\Hist\\Hist.dpr',2");
  }
  // A click in the middle of a row of the projects in progress.
  void ClickRow(int index) {
    const int height = int(SendMessageW(ActiveList(), LB_GETITEMHEIGHT, 0, 0));
    ClickAt(ActiveList(), {60, index * height + height / 2});
  }
  // Alt+A, then the path typed into the file dialog and Enter.
  void AddThroughTheDialog(const std::wstring& path) {
    const size_t before = Actives().size();
    Keys(L"alt+a");
    HWND dialog = WaitForOwnWindow(L"#32770");
    ASSERT_NE(dialog, nullptr);
    // The first pair of the filter is the one shown.
    HWND types = GetDlgItem(dialog, 0x470);
    wchar_t shown[128] = {};
    SendMessageW(types, CB_GETLBTEXT, SendMessageW(types, CB_GETCURSEL, 0, 0), LPARAM(shown));
    EXPECT_STREQ(shown, L"登録できるプロジェクト(*.dpr,*.bpg,*.dpk)");
    Sleep(300);
    Xdotool(L"key shift type --delay 40 \"" + path + L"\"");
    Sleep(200 + 50 * DWORD(path.size()));
    Keys(L"Return");
    ASSERT_TRUE(WaitFor([&] { return Actives().size() == before + 1; }));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
  }
};

TEST_F(Window, EditsAreSavedAtTheCloseAndRestoredAtTheNextStart) {
  const std::wstring alpha = dir + L"Alpha.dpr", beta = dir + L"Beta Two.bpg";
  Start(L"delphi7");
  FocusMain();
  AddThroughTheDialog(alpha);
  AddThroughTheDialog(beta);
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", alpha, beta}));
  EXPECT_EQ(Selected(), 0);

  // Beta up: it takes Alpha's place.
  ClickRow(2);
  ASSERT_TRUE(WaitFor([&] { return Selected() == 2 && IsWindowEnabled(Button(L"▲")); }));
  Click(Button(L"▲"));
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動", beta, alpha}; }));
  EXPECT_EQ(Selected(), 1);

  // Deleted after the question, answered with Enter (Yes is its default).
  Keys(L"alt+d");
  ASSERT_NE(AnswerWithEnter(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動", alpha}; }));
  EXPECT_EQ(Selected(), 0);

  // The history's first entry copied to the end.
  FocusMain();
  HWND pages = Children(main, L"SysTabControl32").at(0);
  auto page = [&] { return SendMessageW(pages, TCM_GETCURSEL, 0, 0); };
  Keys(L"alt+h");
  ASSERT_TRUE(WaitFor([&] { return page() == 1; }));
  Keys(L"alt+a");
  ASSERT_TRUE(WaitFor([&] { return Actives().size() == 3; }));
  EXPECT_EQ(Actives().back(), L"C:\\Work\\Hist\\Hist.dpr");
  Keys(L"alt+b");
  ASSERT_TRUE(WaitFor([&] { return page() == 0; }));

  ClickRow(1);
  ASSERT_TRUE(WaitFor([&] { return Selected() == 1; }));
  Keys(L"Escape");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Settings(), "[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=0\r\nSplash=0\r\n\r\n"
                        "[BootOption]\r\nActiveItemIndex=1\r\nLastUseIDE=Delphi7\r\n\r\n"
                        "[Path]\r\nBootSnd=\r\n\r\n"
                        "[Actives]\r\n" +
                            Cp932(L"通常起動") + "\r\n" + Cp932(alpha) + "\r\nC:\\Work\\Hist\\Hist.dpr\r\n\r\n");

  // A name on the command line that is no version: the last one used is selected again.
  Start(L"Delphi9");
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", alpha, L"C:\\Work\\Hist\\Hist.dpr"}));
  EXPECT_EQ(Selected(), 1);
  HWND versions = Children(main, L"ComboBox").at(0);
  wchar_t version[64] = {};
  SendMessageW(versions, CB_GETLBTEXT, SendMessageW(versions, CB_GETCURSEL, 0, 0), LPARAM(version));
  EXPECT_STREQ(version, L"Delphi7");
}

TEST_F(Window, OpenBinDirShowsTheIdesFolder) {
  Start(L"Delphi7");
  PostMessageW(Button(L"&Binフォルダを開く"), BM_CLICK, 0, 0);
  HWND folder = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    folder = FindWindowW(L"ExplorerWClass", L"Delphi 7");
    return folder && IsWindowVisible(folder);
  }));
  DWORD pid = 0;
  GetWindowThreadProcessId(folder, &pid);
  PostMessageW(folder, WM_CLOSE, 0, 0);
  if (HANDLE explorer = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid)) {
    if (WaitForSingleObject(explorer, 10000) != WAIT_OBJECT_0) TerminateProcess(explorer, 0);
    CloseHandle(explorer);
  }
}
} // namespace
