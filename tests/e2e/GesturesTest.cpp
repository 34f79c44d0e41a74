// What users of any launcher try first, with the real mouse and keys: a double-click starts,
// Delete and Ctrl+arrows edit the list, the context menu removes the projects whose files are
// gone and copies a path, typing a file's name finds its row.
#include "Launcher.h"

namespace {
class Gestures : public Launcher {
protected:
  void SetUp() override {
    Launcher::SetUp();
    RegAdd(L"Delphi7", L"App", ide);
    for (const wchar_t* name : {L"Alpha.dpr", L"Beta Two.dpr", L"Gamma.bpg"}) {
      const std::wstring path = dir + name;
      CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      made.push_back(path);
    }
  }
  void TearDown() override {
    Launcher::TearDown();
    for (const auto& path : made) DeleteFileW(path.c_str());
  }
  // The user's list: the normal start, then these entries, the one at index selected.
  void SaveActives(const std::vector<std::wstring>& projects, int index) {
    TWin32TextFileSystem files;
    TFormSettings s;
    s.Actives = {L"通常起動"};
    s.Actives.insert(s.Actives.end(), projects.begin(), projects.end());
    s.ActiveItemIndex = index;
    s.LastUseIDE = L"Delphi7";
    SaveLikeFormDestroy(exe, files, s);
  }
  // A point in the middle of a row of the projects in progress.
  POINT Row(int index) const {
    const int height = int(SendMessageW(ActiveList(), LB_GETITEMHEIGHT, 0, 0));
    return {60, index * height + height / 2};
  }
  void MouseAt(POINT client, const std::wstring& clicks) {
    ClientToScreen(ActiveList(), &client);
    Xdotool(L"key shift mousemove " + std::to_wstring(client.x) + L" " + std::to_wstring(client.y) + L" " + clicks);
    Sleep(300);
  }
  // Whether a row of the projects in progress shows its text in grey, as the screen shows it.
  bool Grey(int row) const {
    const int height = int(SendMessageW(ActiveList(), LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(ActiveList(), &client);
    POINT origin{0, 0};
    ClientToScreen(ActiveList(), &origin);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    HDC screen = GetDC(nullptr);
    int n = 0;
    for (int y = row * height; y < (row + 1) * height; ++y)
      for (int x = 20; x < client.right; ++x) n += GetPixel(screen, origin.x + x, origin.y + y) == grey;
    ReleaseDC(nullptr, screen);
    return n > 20;
  }
  // Another window comes to the front, then the launcher again, as when the user switches
  // windows: the launcher is activated anew.
  void ActivateAgain() {
    HWND other = CreateWindowExW(0, L"STATIC", L"QV another window", WS_POPUP | WS_VISIBLE | WS_CAPTION, 500, 400, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
    Xdotool(L"search --sync --onlyvisible --name \"^QV another window$\" windowfocus");
    for (DWORD start = GetTickCount(); GetForegroundWindow() != other && GetTickCount() - start < 5000; Sleep(10)) {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    EXPECT_EQ(GetForegroundWindow(), other) << "the other window did not come to the front";
    DestroyWindow(other);
    FocusMain();
  }
  std::wstring Alpha() const { return made[0]; }
  std::wstring Beta() const { return made[1]; }
  std::wstring Gamma() const { return made[2]; }
  std::vector<std::wstring> made;
};

TEST_F(Gestures, DoubleClickOnARowStartsTheIdeWithIt) {
  SaveActives({Alpha(), Beta(), Gamma()}, 0);
  Start(L"");
  FocusMain();
  MouseAt(Row(2), L"click --repeat 2 --delay 80 1");
  ASSERT_TRUE(Ended()) << "the double-click started nothing";
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + L" \"" + Beta() + L"\""});
  EXPECT_EQ(Saved().ActiveItemIndex, 2);
}

TEST_F(Gestures, CtrlDownMovesAndDeleteRemovesAfterTheQuestion) {
  SaveActives({Alpha(), Beta(), Gamma()}, 1);
  Start(L"");
  FocusMain();
  MouseAt(Row(1), L"click 1");
  Keys(L"ctrl+Down");
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動", Beta(), Alpha(), Gamma()}; }));
  EXPECT_EQ(Selected(), 2);
  Keys(L"Delete");
  ASSERT_NE(AnswerWithEnter(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動", Beta(), Gamma()}; }));
  EXPECT_EQ(Selected(), 0);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
  Sleep(300);
  Keys(L"Escape");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", Beta(), Gamma()}));
}

TEST_F(Gestures, ContextMenuRemovesExactlyTheProjectsWhoseFilesAreGone) {
  const std::wstring gone1 = dir + L"Gone\\Old.dpr", gone2 = L"C:\\Nowhere\\Lost.bpg";
  SaveActives({Alpha(), gone1, Beta(), gone2, Gamma()}, 0);
  Start(L"");
  FocusMain();
  MouseAt(Row(3), L"click 3");
  ASSERT_TRUE(WaitFor([&] { return Selected() == 3; })) << "the right-click selected no row";
  Keys(L"r");
  HWND question = WaitForOwnWindow(L"TMessageForm");
  ASSERT_NE(question, nullptr);
  std::wstring asked;
  for (HWND label : Children(question, L"Static")) asked += Text(label);
  EXPECT_NE(asked.find(L"2 件"), std::wstring::npos) << testing::PrintToString(asked);
  Sleep(300);
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動", Alpha(), Beta(), Gamma()}; }));
  EXPECT_EQ(Selected(), 2) << "the selection left its entry";
}

// Drives come and go while the window is open: the grey marks follow once the window comes to
// the front again, and the removal takes exactly the projects whose files are gone at the click,
// whatever their marks said, and names them.
TEST_F(Gestures, MarksFollowTheDiskAndRemovalTakesWhatIsGoneAtTheClick) {
  const std::wstring back = dir + L"Back.dpr", ghost = dir + L"Ghost.dpr";
  made.push_back(back);
  made.push_back(ghost);
  // Alpha stays; Back comes back; Beta vanishes; Gamma vanishes just before the click; Ghost
  // comes back just before it.
  SaveActives({Alpha(), back, Beta(), Gamma(), ghost}, 1);
  Start(L"");
  FocusMain();
  ASSERT_TRUE(WaitFor([&] { return Grey(2) && Grey(5); })) << "the missing files were never marked";
  EXPECT_FALSE(Grey(1) || Grey(3) || Grey(4));

  CloseHandle(CreateFileW(back.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DeleteFileW(Beta().c_str());
  Sleep(3500);
  ActivateAgain();
  EXPECT_TRUE(WaitFor([&] { return !Grey(2) && Grey(3); })) << "the marks did not follow the disk";
  EXPECT_TRUE(Grey(5));
  EXPECT_FALSE(Grey(1) || Grey(4));

  CloseHandle(CreateFileW(ghost.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DeleteFileW(Gamma().c_str());
  MouseAt(Row(1), L"click 3");
  Keys(L"r");
  HWND question = WaitForOwnWindow(L"TMessageForm");
  ASSERT_NE(question, nullptr);
  const std::wstring asked = BoxText(question);
  EXPECT_NE(asked.find(L"2 件"), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_NE(asked.find(Beta()), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_NE(asked.find(Gamma()), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_EQ(asked.find(ghost), std::wstring::npos) << testing::PrintToString(asked);
  Sleep(300);
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動", Alpha(), back, ghost}; }));
  EXPECT_EQ(Selected(), 1);
}

TEST_F(Gestures, ContextMenuCopiesThePath) {
  SaveActives({Alpha(), Beta()}, 0);
  Start(L"");
  FocusMain();
  MouseAt(Row(2), L"click 3");
  ASSERT_TRUE(WaitFor([&] { return Selected() == 2; }));
  Keys(L"c");
  std::wstring copied;
  EXPECT_TRUE(WaitFor([&] {
    if (!OpenClipboard(nullptr)) return false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return copied == Beta();
  })) << testing::PrintToString(copied);
}

TEST_F(Gestures, TypingAFileNamesFirstLettersSelectsItsRow) {
  SaveActives({Alpha(), Beta(), Gamma()}, 0);
  Start(L"");
  FocusMain();
  MouseAt(Row(0), L"click 1");
  Xdotool(L"type --delay 60 ga");
  EXPECT_TRUE(WaitFor([&] { return Selected() == 3; })) << "selected " << Selected();
  Sleep(1500); // a pause starts a new search
  Xdotool(L"type --delay 60 be");
  EXPECT_TRUE(WaitFor([&] { return Selected() == 2; })) << "selected " << Selected();
  // The selection is the user's: the buttons follow it.
  EXPECT_TRUE(IsWindowEnabled(Button(L"削除(&D)")));
}
} // namespace
