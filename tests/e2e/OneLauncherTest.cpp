// One launcher per settings file: a later start hands its version to the window already open
// and ends at once, so the file after the close holds every change of that window.
#include "Launcher.h"
#include "SettingsExamples.h"

#include <functional>

namespace {

// The window a later start shows while the open launcher is busy starting the IDE.
const wchar_t* const WaitingClass = L"QuorvaneHandOverWait";

class OneLauncher : public Launcher {
protected:
  void SetUp() override {
    Launcher::SetUp();
    RegAdd(L"Delphi6", L"App", L"C:\\D6\\delphi32.exe");
    RegAdd(L"Delphi6\\Closed Projects", L"File_0", L"0,'C:\\Work\\Six\\Six.dpr',2");
    RegAdd(L"Delphi7", L"App", ide);
    RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'C:\\Work\\Hist\\Hist.dpr',2");
  }

  // Starts the program once more with args; its exit code, or STILL_ACTIVE when it had not
  // ended within the time.
  DWORD StartLater(const std::wstring& args, DWORD timeoutMs = 10000) {
    std::wstring cmd = L"\"" + exe + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION later{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &later))
      return DWORD(-1);
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(later.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(later.hProcess, &code);
    else TerminateProcess(later.hProcess, 1);
    CloseHandle(later.hThread);
    CloseHandle(later.hProcess);
    return code;
  }

  // Starts the program once more with args, without waiting for it.
  bool SpawnLater(const std::wstring& args, PROCESS_INFORMATION& later) {
    std::wstring cmd = L"\"" + exe + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &later);
  }

  // A visible top-level window of the process with the class, if one is open.
  static HWND WindowOf(DWORD process, const wchar_t* cls) {
    for (HWND w : VisibleTopLevel())
      if (ProcessOf(w) == process && ClassOf(w) == cls) return w;
    return nullptr;
  }

  // Sends a Unix signal to the launchers of this test that run now, found by the program's
  // path in their command line and by their prefix; true once it is sent.
  bool UnixSignal(const std::wstring& signal) {
    // The folder's name is unique to this test run; "." stands for the path's backslash.
    const std::wstring folder = dir.substr(0, dir.size() - 1);
    const std::wstring pattern = folder.substr(folder.rfind(L'\\') + 1) + L".Quorvane[.]exe";
    // A Unix program gives us no handle to wait on: it leaves a file when it is done.
    const std::wstring unixMarker = L"/tmp/qv-signal-" + RunTag();
    std::wstring winMarker = L"Z:" + unixMarker;
    std::replace(winMarker.begin(), winMarker.end(), L'/', L'\\');
    DeleteFileW(winMarker.c_str());
    // Other prefixes run tests with the same folder names: only processes of this prefix.
    std::wstring cmd = L"Z:\\usr\\bin\\sh -c \"for p in $(pgrep -f '" + pattern +
                       L"'); do grep -qzx \\\"WINEPREFIX=$WINEPREFIX\\\" /proc/$p/environ && kill -" + signal +
                       L" $p; done; touch " + unixMarker + L"\"";
    const bool done = RunUnix(cmd, [&] { return GetFileAttributesW(winMarker.c_str()) != INVALID_FILE_ATTRIBUTES; });
    DeleteFileW(winMarker.c_str());
    // The signal reaches the process a moment after pkill returns.
    Sleep(300);
    return done;
  }

  size_t MainWindows() const {
    size_t n = 0;
    for (HWND w : TopLevelOfClass(L"TQuorvane")) n += IsWindowVisible(w) ? 1 : 0;
    return n;
  }
};

TEST_F(OneLauncher, ALaterStartSelectsItsVersionInTheOpenWindowAndEndsAtOnce) {
  Start(L"");
  ASSERT_EQ(Version(), L"Delphi6");
  // A change the later start must not lose: the history's project added to the projects in
  // progress.
  SendMessageW(Button(L"現在進行中に追加(&A)"), BM_CLICK, 0, 0);

  const DWORD startTick = GetTickCount();
  EXPECT_EQ(StartLater(L"delphi7"), 0u);
  EXPECT_LT(GetTickCount() - startTick, 5000u);
  EXPECT_TRUE(WaitFor([&] { return Version() == L"Delphi7"; }));
  EXPECT_EQ(History(), std::vector<std::wstring>{L"C:\\Work\\Hist\\Hist.dpr"});
  EXPECT_EQ(MainWindows(), 1u);

  // A version that is not installed changes nothing, and neither does no version at all.
  EXPECT_EQ(StartLater(L"Delphi5"), 0u);
  EXPECT_EQ(StartLater(L""), 0u);
  Sleep(300);
  EXPECT_EQ(Version(), L"Delphi7");

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Settings(), "[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=0\r\nSplash=0\r\n\r\n"
                        "[BootOption]\r\nActiveItemIndex=0\r\nLastUseIDE=Delphi7\r\n\r\n"
                        "[Path]\r\nBootSnd=\r\n\r\n"
                        "[Actives]\r\n" + NormalBootCp932 + "\r\nC:\\Work\\Six\\Six.dpr\r\n\r\n");
}

TEST_F(OneLauncher, AMinimisedWindowComesBackToTheFront) {
  Start(L"");
  HWND app = nullptr;
  for (HWND w : TopLevelOfClass(L"TApplication"))
    if (ProcessOf(w) == pi.dwProcessId) app = w;
  ASSERT_NE(app, nullptr);
  SendMessageW(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));

  EXPECT_EQ(StartLater(L"Delphi7"), 0u);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(app); }));
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
  EXPECT_EQ(Version(), L"Delphi7");
}

TEST_F(OneLauncher, AnOpenQuestionComesToTheFrontAndTheVersionFollowsItsAnswer) {
  Start(L"Delphi7");
  // りれきをすべてクリア asks before it erases the history of the version shown.
  PostMessageW(Button(L"りれきをすべてクリア(&C)"), BM_CLICK, 0, 0);
  HWND question = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (question = OwnWindow(L"TMessageForm")) != nullptr; }));

  // Another program in front meanwhile.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; }));

  EXPECT_EQ(StartLater(L"Delphi6"), 0u);
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == question; }));
  DestroyWindow(other);
  Sleep(300);
  EXPECT_EQ(Version(), L"Delphi7");

  // Yes still erases the history it asked about; then the version handed over is selected.
  for (HWND b : Children(question, L"Button"))
    if (Text(b) == L"はい(&Y)") PostMessageW(b, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return Version() == L"Delphi6"; })) << "the version handed over was dropped";
  EXPECT_TRUE(WaitFor([&] { return History() == std::vector<std::wstring>{L"C:\\Work\\Six\\Six.dpr"}; }));
  EXPECT_EQ(RunCommand(L"reg.exe query \"HKCU\\Software\\Borland\\Delphi\\Delphi7\\Closed Projects\" /v File_0"), 1u);
  EXPECT_EQ(RunCommand(L"reg.exe query \"HKCU\\Software\\Borland\\Delphi\\Delphi6\\Closed Projects\" /v File_0"), 0u);
}

TEST_F(OneLauncher, ALaterStartDuringTheLaunchWaitsAndThenOpensItsOwnWindowWithItsVersion) {
  SetIdeTiming(4000, 60000);
  Start(L"Delphi7");
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));

  PROCESS_INFORMATION later{};
  ASSERT_TRUE(SpawnLater(L"Delphi6", later));
  // It says what it waits for, in a window of its own.
  EXPECT_TRUE(WaitFor([&] { return WindowOf(later.dwProcessId, WaitingClass) != nullptr; }, 5000));
  // The launch goes on as it began: the version shown stays the one started.
  EXPECT_EQ(Version(), L"Delphi7");
  EXPECT_EQ(WaitForSingleObject(later.hProcess, 0), DWORD(WAIT_TIMEOUT)) << "the later start did not wait";
  ASSERT_TRUE(Ended(20000));
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde()});
  EXPECT_EQ(Saved().LastUseIDE, L"Delphi7");

  // Then the later start is the launcher, with its own version, its waiting window gone.
  pi = later;
  WaitForMain();
  EXPECT_EQ(WindowOf(later.dwProcessId, WaitingClass), nullptr);
  EXPECT_EQ(ProcessOf(main), pi.dwProcessId);
  EXPECT_EQ(Version(), L"Delphi6");
  EXPECT_EQ(History(), std::vector<std::wstring>{L"C:\\Work\\Six\\Six.dpr"});
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Saved().LastUseIDE, L"Delphi6");
}

TEST_F(OneLauncher, ALauncherThatDoesNotAnswerIsToldWithinTheLimitAndWorksOnAfterwards) {
  SaveProjectSelected(L"C:\\Work\\My Project\\App.dpr");
  Start(L"Delphi6");
  const std::string before = Settings();
  // Stopped as a debugger stops it; only the launcher running now matches.
  ASSERT_TRUE(UnixSignal(L"STOP"));
  struct TAtExit {
    std::function<void()> f;
    ~TAtExit() { f(); }
  } resume{[this] { UnixSignal(L"CONT"); }};

  PROCESS_INFORMATION later{};
  const DWORD startTick = GetTickCount();
  ASSERT_TRUE(SpawnLater(L"Delphi7", later));
  HWND box = nullptr;
  const bool told = WaitFor([&] { return (box = WindowOf(later.dwProcessId, L"#32770")) != nullptr; }, 15000);
  const DWORD took = GetTickCount() - startTick;
  if (!told) TerminateProcess(later.hProcess, 1);
  ASSERT_TRUE(told) << "the later start waits unseen";
  EXPECT_LT(took, 10000u);
  EXPECT_EQ(Text(box), L"Quorvane");
  EXPECT_NE(BoxText(box).find(L"応答しません"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  EXPECT_EQ(WaitForSingleObject(later.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(later.hProcess, &code);
  EXPECT_NE(code, 0u);
  CloseHandle(later.hThread);
  CloseHandle(later.hProcess);
  EXPECT_EQ(Settings(), before);

  // Going on, the first answers again; what it did not answer in time is not acted on.
  ASSERT_TRUE(UnixSignal(L"CONT"));
  Sleep(1000);
  EXPECT_EQ(Version(), L"Delphi6");
  EXPECT_EQ(StartLater(L"Delphi7"), 0u);
  EXPECT_TRUE(WaitFor([&] { return Version() == L"Delphi7"; }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Saved().LastUseIDE, L"Delphi7");
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", L"C:\\Work\\My Project\\App.dpr"}));
}

TEST_F(OneLauncher, ALaterStartDuringAWaitWithoutEndShowsWhatItWaitsForAndCanGiveUp) {
  SaveProjectSelected(L"C:\\Work\\My Project\\App.dpr");
  SetEnvironmentVariableW(L"QV_IDE_DELAY", L"never");
  Start(L"Delphi7");
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  const std::string before = Settings();

  PROCESS_INFORMATION later{};
  ASSERT_TRUE(SpawnLater(L"Delphi6", later));
  struct TAtExit {
    PROCESS_INFORMATION& p;
    ~TAtExit() {
      if (WaitForSingleObject(p.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(p.hProcess, 1);
      CloseHandle(p.hThread);
      CloseHandle(p.hProcess);
    }
  } cleanUp{later};
  // Within the hand-over limit, and long before the first launcher ends.
  HWND waiting = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (waiting = WindowOf(later.dwProcessId, WaitingClass)) != nullptr; }, 5000))
      << "the later start waits unseen";
  EXPECT_EQ(Text(waiting), L"Quorvane");
  const auto labels = Children(waiting, L"Static");
  ASSERT_FALSE(labels.empty());
  EXPECT_NE(Text(labels[0]).find(L"IDE の起動を終えるのを待っています"), std::wstring::npos)
      << testing::PrintToString(Text(labels[0]));
  HWND giveUp = nullptr;
  for (HWND b : Children(waiting, L"Button"))
    if (Text(b) == L"待つのをやめる(&C)") giveUp = b;
  ASSERT_NE(giveUp, nullptr);
  // Still waiting a while later; the launch it waits for goes on meanwhile.
  Sleep(1500);
  EXPECT_EQ(WaitForSingleObject(later.hProcess, 0), DWORD(WAIT_TIMEOUT));
  EXPECT_TRUE(Running());

  Click(giveUp);
  ASSERT_EQ(WaitForSingleObject(later.hProcess, 5000), WAIT_OBJECT_0) << "giving up did not end it";
  DWORD code = 1;
  GetExitCodeProcess(later.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Settings(), before);
  EXPECT_TRUE(Running());
  const HWND ide = IdeWindow();
  ASSERT_NE(ide, nullptr) << "the IDE being started has ended";
  EXPECT_EQ(Version(), L"Delphi7");
  // The first is left during its wait as any user would leave it, with Esc, and goes as soon as
  // it does without a later start.
  FocusMain();
  Keys(L"Escape");
  EXPECT_TRUE(Ended(2000)) << "the launcher still waits";
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Saved().LastUseIDE, L"Delphi7");
}
} // namespace
