// The launch, end to end: the state chosen with real keys, Boot pressed with Enter or the
// mouse, the command line the stand-in IDE records, the splash window, the launcher's end and
// the settings file it leaves.
#include <algorithm>

#include "Launcher.h"

namespace {
const std::wstring SampleProject = L"C:\\Work\\Sample Project\\Sample.dpr";
const std::wstring MyProject = L"C:\\Work\\My Project\\App.dpr";

class Launch : public Launcher {
protected:
  void SetUp() override {
    Launcher::SetUp();
    RegAdd(L"Delphi7", L"App", ide);
    RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'" + SampleProject + L"',2");
    RegAdd(L"Delphi6", L"App", ide);
  }

  void SaveProjectSelected() { Launcher::SaveProjectSelected(MyProject); }

  HWND Splash() const { return OwnWindow(L"TShowSplash"); }

  // The centre of the desktop for a window of this size, never left of or above its corner.
  static RECT Centred(int width, int height) {
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int left = std::max(0, int(desktop.right - width) / 2), top = std::max(0, int(desktop.bottom - height) / 2);
    return {left, top, left + width, top + height};
  }
};

// One row of how the parameter string ends, with the state that leads to it.
struct TRow {
  const char* name;
  const wchar_t* version; // the command line's version
  bool projectSelected;   // the user's list holds a project, selected
  const wchar_t* keys;    // pressed before Enter
  std::wstring afterIde;  // what the IDE's command line holds after its quoted path
  friend void PrintTo(const TRow& r, std::ostream* os) { *os << r.name; }
};

class Parameters : public Launch, public testing::WithParamInterface<TRow> {};

TEST_P(Parameters, ReachTheIde) {
  const TRow& row = GetParam();
  if (row.projectSelected) {
    SaveProjectSelected();
  }
  Start(row.version);
  FocusMain();
  Keys(std::wstring(row.keys) + L" Return");
  ASSERT_TRUE(Ended()) << "the launcher is still open";
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + row.afterIde});
}

// Splash choice 4 (Up from 0) gives "-ns" without a window.
INSTANTIATE_TEST_SUITE_P(
    Rows, Parameters,
    testing::Values(TRow{"HistoryPageEverySwitch", L"Delphi7", false, L"alt+o alt+m alt+v alt+s Up alt+h",
                         L" -hm -hv -ns \"" + SampleProject + L"\""},
                    // Nothing selected is no project at all, not an empty quoted one.
                    TRow{"HistoryPageEmpty", L"Delphi6", false, L"alt+h", L""},
                    TRow{"UserProject", L"Delphi7", true, L"alt+o alt+v alt+b", L" -hv \"" + MyProject + L"\""},
                    TRow{"UserProjectFromTheOptionsPageWithoutNp", L"Delphi7", true, L"alt+o alt+n",
                         L" \"" + MyProject + L"\""},
                    TRow{"NormalBootNoProject", L"Delphi7", false, L"alt+o alt+n", L" -np"},
                    TRow{"NormalBootSwitchEndsInASpace", L"Delphi7", false, L"alt+o alt+m", L" -hm "},
                    TRow{"NormalBootNothing", L"Delphi7", false, L"", L""}),
    [](const testing::TestParamInfo<TRow>& info) { return std::string(info.param.name); });

// A splash choice, the picture file beside the launcher, and the window expected.
struct TSplashRow {
  const char* name;
  const wchar_t* keys;
  int fileWidth, fileHeight; // Splash.bmp, none when 0
  int width, height;         // the window, none when 0
  friend void PrintTo(const TSplashRow& r, std::ostream* os) { *os << r.name; }
};

class SplashWindow : public Launch, public testing::WithParamInterface<TSplashRow> {};

TEST_P(SplashWindow, StandsFromBeforeTheIdeStartsUntilItsWindowShows) {
  const TSplashRow& row = GetParam();
  if (row.fileWidth) {
    ASSERT_TRUE(WriteBitmapFile(dir + L"Splash.bmp", row.fileWidth, row.fileHeight));
  }
  SetIdeTiming(2500, 20000);
  Start(L"Delphi7");
  FocusMain();
  Keys(std::wstring(row.keys) + L" Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  const HWND splash = Splash();
  if (row.width) {
    ASSERT_NE(splash, nullptr) << "no splash when the IDE started";
    RECT r;
    GetWindowRect(splash, &r);
    const RECT want = Centred(row.width, row.height);
    EXPECT_EQ(r.left, want.left);
    EXPECT_EQ(r.top, want.top);
    EXPECT_EQ(r.right, want.right);
    EXPECT_EQ(r.bottom, want.bottom);
    RECT picture;
    GetWindowRect(FindWindowExW(splash, nullptr, L"TImage", nullptr), &picture);
    EXPECT_TRUE(EqualRect(&picture, &r)) << "the picture does not fill the window";
    EXPECT_EQ(GetWindow(splash, GW_OWNER), main) << "owned by the main window: above it, no taskbar button";
    EXPECT_EQ(GetWindowLongW(splash, GWL_STYLE) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0);
    EXPECT_EQ(IdeCommandLines()[0], QuotedIde() + L" -ns ");
  }
  if (row.fileWidth) {
    // In front of the main window on the screen, and staying there while the IDE loads: the
    // picture's one colour at its centre.
    RECT r;
    GetWindowRect(splash, &r);
    HDC screen = GetDC(nullptr);
    auto inFront = [&] {
      return GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2) == RGB(0x60, 0x60, 0x60);
    };
    EXPECT_TRUE(WaitFor(inFront, 2000)) << "the splash did not come in front";
    EXPECT_FALSE(WaitFor([&] { return !inFront(); }, 1000)) << "the splash went behind the main window";
    ReleaseDC(nullptr, screen);
  }
  // Until the launcher ends: a splash only if one was chosen, and then until the IDE's window
  // shows (read after the splash: once shown, it stays so).
  while (Running()) {
    const bool splashShown = Splash() != nullptr;
    const HWND ideWindow = IdeWindow();
    const bool ideShown = ideWindow && IsWindowVisible(ideWindow);
    if (!row.width) {
      EXPECT_FALSE(splashShown);
    } else if (!splashShown && !ideShown) {
      ADD_FAILURE() << "the splash went before the IDE's window showed";
      break;
    }
    Sleep(20);
  }
  EXPECT_TRUE(Ended());
}

INSTANTIATE_TEST_SUITE_P(Choices, SplashWindow,
                         testing::Values(TSplashRow{"IdesOwn", L"", 0, 0, 0, 0},
                                         TSplashRow{"BuiltIn1", L"alt+o alt+s Down", 0, 0, 450, 300},
                                         TSplashRow{"BuiltIn2", L"alt+o alt+s Down Down", 0, 0, 450, 300},
                                         TSplashRow{"SplashBmp", L"alt+o alt+s Up Up", 200, 100, 200, 100},
                                         TSplashRow{"None", L"alt+o alt+s Up", 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<TSplashRow>& info) { return std::string(info.param.name); });
} // namespace

namespace {
// Splash choice 3 is two steps up from 0, wrapping past the last choice.
const wchar_t* const ChooseSplashBmp = L"alt+o alt+s Up Up";

TEST_F(Launch, SplashBmpMissingFallsBackToTheIdesOwnSplash) {
  SetIdeTiming(2500, 20000);
  Start(L"Delphi7");
  FocusMain();
  Keys(std::wstring(ChooseSplashBmp) + L" Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  // The radio group shows the change while the launcher still waits.
  EXPECT_EQ(SendMessageW(Button(L"Delphiデフォルト"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Button(L"QuorvaneフォルダのSplash.bmp"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Splash(), nullptr);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde()});
  EXPECT_EQ(Saved().Splash, 0);
}

TEST_F(Launch, UnreadableSplashBmpIsReportedAndTheLaunchGoesOnWithoutAPicture) {
  {
    HANDLE f = CreateFileW((dir + L"Splash.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(f, "not a bitmap", 12, &written, nullptr);
    CloseHandle(f);
  }
  SetIdeTiming(2500, 20000);
  Start(L"Delphi7");
  FocusMain();
  Keys(std::wstring(ChooseSplashBmp) + L" Return");
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }));
  EXPECT_EQ(Text(box), L"Quorvane");
  EXPECT_NE(BoxText(box).find(dir + L"Splash.bmp"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  EXPECT_TRUE(IdeCommandLines().empty()) << "the IDE started before the box was answered";
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);

  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  EXPECT_EQ(IdeCommandLines()[0], QuotedIde() + L" -ns ");
  const HWND splash = Splash();
  ASSERT_NE(splash, nullptr);
  // The window's design size, at the screen's density.
  HDC screen = GetDC(nullptr);
  const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT r;
  GetWindowRect(splash, &r);
  const RECT want = Centred(MulDiv(169, ppi, 96), MulDiv(113, ppi, 96));
  EXPECT_EQ(r.left, want.left);
  EXPECT_EQ(r.top, want.top);
  EXPECT_EQ(r.right, want.right);
  EXPECT_EQ(r.bottom, want.bottom);
  EXPECT_TRUE(Ended());
}

LRESULT CALLBACK IdeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// A window of the IDE's class in this process, as an IDE that runs already has one.
class TRunningIde {
public:
  TRunningIde() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = IdeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TAppBuilder";
    RegisterClassW(&wc);
    wnd_ = CreateWindowExW(0, L"TAppBuilder", L"Delphi 7 (running)", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 600, 300, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~TRunningIde() { DestroyWindow(wnd_); }
  TRunningIde(const TRunningIde&) = delete;
  TRunningIde& operator=(const TRunningIde&) = delete;
  HWND Handle() const { return wnd_; }

private:
  HWND wnd_;
};

TEST_F(Launch, AnIdeWindowAlreadyShownTakesTheSplashAndEndsTheFirstWait) {
  const TRunningIde running;
  ASSERT_NE(running.Handle(), nullptr);
  // The new IDE's own window would show only after a minute.
  SetIdeTiming(60000, 30000);
  Start(L"Delphi7");
  FocusMain();
  Keys(L"alt+o alt+s Down Return");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde()});
  // The wait ended on the window shown before, not because the IDE ended.
  const HWND started = IdeWindow();
  ASSERT_NE(started, nullptr) << "the IDE has ended";
  EXPECT_FALSE(IsWindowVisible(started));
  EXPECT_EQ(Saved().Splash, 0);
}

TEST_F(Launch, LauncherClosesOnceTheIdesWindowShowsAndSavesItsState) {
  SetIdeTiming(2500, 20000);
  Start(L"Delphi7");
  FocusMain();
  Keys(L"alt+o alt+m alt+s Down Return");
  HWND ideWindow = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (ideWindow = IdeWindow()) != nullptr; }));
  // The launcher may end only after the IDE's window has shown; read in that order, since
  // the window stays shown.
  while (Running()) Sleep(10);
  EXPECT_TRUE(IsWindowVisible(ideWindow)) << "the launcher ended before the IDE's window showed";
  TFormSettings want;
  want.ShowHeapMemory = true;
  want.Splash = 1;
  want.LastUseIDE = L"Delphi7";
  EXPECT_EQ(Saved(), want);
}

TEST_F(Launch, SecondEnterDuringTheWaitStartsNothingMore) {
  SetIdeTiming(3000, 20000);
  Start(L"Delphi7");
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  // The page switch after the second Enter shows that both keys were handled in the wait.
  Keys(L"Return alt+h");
  EXPECT_TRUE(WaitFor([&] { return PageIndex() == 1 || !Running(); }));
  EXPECT_EQ(PageIndex(), 1);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde()});
}

// The broken version's "App" value (none when null), and what the error box says.
struct TBrokenIde {
  const char* name;
  const wchar_t* app;
  const wchar_t* message;
  friend void PrintTo(const TBrokenIde& b, std::ostream* os) { *os << b.name; }
};

class BrokenIde : public Launch, public testing::WithParamInterface<TBrokenIde> {};

TEST_P(BrokenIde, IsReportedAndTheLauncherStaysOpenForAnotherVersion) {
  RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\\Delphi6\" /f");
  if (GetParam().app) RegAdd(L"Delphi6", L"App", GetParam().app);
  RegAdd(L"Delphi6\\Closed Projects", L"File_0", L"0,'C:\\Old\\Legacy.dpr',0");
  Start(L"Delphi6");
  // A built-in splash, and Boot pressed with the mouse.
  FocusMain();
  Keys(L"alt+o alt+s Down");
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(Button(L"Milvasuモデル1"), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  Click(Button(L"起動(&E)"));
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }));
  EXPECT_EQ(Text(box), L"Quorvane");
  const std::wstring text = BoxText(box);
  EXPECT_NE(text.find(L"IDE を起動できません"), std::wstring::npos) << testing::PrintToString(text);
  EXPECT_NE(text.find(GetParam().message), std::wstring::npos) << testing::PrintToString(text);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !ErrorBox(); }));
  EXPECT_EQ(Splash(), nullptr);
  EXPECT_TRUE(Running());
  EXPECT_TRUE(IdeCommandLines().empty());

  // The user picks the other version and starts again.
  FocusMain();
  Keys(L"alt+i Down");
  const HWND versions = Children(main, L"ComboBox").at(0);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(versions, CB_GETCURSEL, 0, 0) == 1; }));
  ASSERT_EQ(Items(versions, CB_GETCOUNT, CB_GETLBTEXT)[1], L"Delphi7");
  Keys(L"Return");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + L" -ns "});
}

INSTANTIATE_TEST_SUITE_P(Versions, BrokenIde,
                         testing::Values(TBrokenIde{"ProgramMissing", L"C:\\Nowhere\\Delphi 6\\delphi32.exe",
                                                    L"C:\\Nowhere\\Delphi 6\\delphi32.exe"},
                                         TBrokenIde{"NoProgramRegistered", nullptr, L"Delphi6"}),
                         [](const testing::TestParamInfo<TBrokenIde>& info) { return std::string(info.param.name); });

// A version whose "App" is no string is told when it is selected; starting it then refuses,
// saying why, instead of starting the IDE of the version selected before.
TEST_F(Launch, AVersionWhoseProgramCannotBeReadStartsNothing) {
  RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\\Delphi6\" /f");
  ASSERT_EQ(RunCommand(L"reg.exe add \"HKCU\\Software\\Borland\\Delphi\\Delphi6\" /v App /t REG_DWORD /d 1 /f"), 0u);
  SaveProjectSelected();
  Start(L"Delphi7");
  FocusMain();
  Keys(L"alt+i Up");
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }));
  EXPECT_NE(BoxText(box).find(L"'App' のデータ型が不正です"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !ErrorBox(); }));
  ASSERT_EQ(Version(), L"Delphi6");

  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }));
  const std::wstring text = BoxText(box);
  EXPECT_NE(text.find(L"IDE を起動できません: 'App' のデータ型が不正です"), std::wstring::npos)
      << testing::PrintToString(text);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !ErrorBox(); }));
  Sleep(1500);
  EXPECT_TRUE(IdeCommandLines().empty()) << "another version's IDE was started";
  EXPECT_TRUE(Running());
}

// How the user leaves a launch whose IDE never shows its window.
enum class TWay { wEsc, wAbortButton, wCloseBox };

class Leave : public Launch, public testing::WithParamInterface<TWay> {};

TEST_P(Leave, EndsTheWaitForAnIdeThatNeverShowsAndLeavesItRunning) {
  SaveProjectSelected();
  SetEnvironmentVariableW(L"QV_IDE_DELAY", L"never");
  Start(L"Delphi6");
  FocusMain();
  Keys(L"alt+o alt+s Down Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  ASSERT_NE(WaitForOwnWindow(L"TShowSplash"), nullptr);
  // Well into the wait: a cycle or two have passed.
  Sleep(1500);
  ASSERT_TRUE(Running());
  switch (GetParam()) {
  case TWay::wEsc:
    Keys(L"Escape");
    break;
  case TWay::wAbortButton:
    Click(Button(L"起動中止"));
    break;
  case TWay::wCloseBox:
    PostMessageW(main, WM_CLOSE, 0, 0);
    break;
  }
  EXPECT_TRUE(Ended(2000)) << "the launcher still waits";
  ASSERT_TRUE(Ended());
  const HWND ide = IdeWindow();
  ASSERT_NE(ide, nullptr) << "the IDE was ended";
  EXPECT_FALSE(IsWindowVisible(ide));
  // Saved as at any close, the version recorded as after a launch.
  TFormSettings want;
  want.Actives = {L"通常起動", MyProject};
  want.ActiveItemIndex = 1;
  want.Splash = 1;
  want.LastUseIDE = L"Delphi6";
  want.Versions = {{MyProject, L"Delphi6"}};
  EXPECT_EQ(Saved(), want);
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + L" -ns \"" + MyProject + L"\""});
}

std::string WayName(const testing::TestParamInfo<TWay>& info) {
  const char* const names[] = {"Esc", "AbortButton", "CloseBox"};
  return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, Leave, testing::Values(TWay::wEsc, TWay::wAbortButton, TWay::wCloseBox), WayName);
} // namespace
