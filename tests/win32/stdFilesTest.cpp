// The runner against real processes: a test program that logs how it was started and ends
// after a set time.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "MessagePump.h"
#include "RunnerFixture.h"
#include "ScopedWin.h"
#include "stdFiles.h"

namespace {
// What the poll callbacks saw; plain callbacks can only reach it as a global.
struct TCalls {
  int count = 0;
  std::wstring commandLine;
  std::uint32_t elapsed = 0;
  PROCESS_INFORMATION info{};
};
TCalls Calls;
HWND Window = nullptr; // receives WM_APP and counts what is dispatched to it
int Dispatched = 0;

void Record(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info, bool&) {
  ++Calls.count;
  Calls.commandLine = commandLine;
  Calls.elapsed = elapsed;
  Calls.info = info;
  PostMessageW(Window, WM_APP, 0, 0);
}

void RecordAndStop(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info,
                   bool& stop) {
  Record(commandLine, elapsed, info, stop);
  stop = true;
}

LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) {
    ++Dispatched;
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

bool HandleIsOpen(HANDLE h) {
  DWORD flags;
  return GetHandleInformation(h, &flags) != 0;
}

int QueuedAppMessages() {
  int n = 0;
  MSG msg;
  while (PeekMessageW(&msg, Window, WM_APP, WM_APP, PM_REMOVE)) ++n;
  return n;
}

class Runner : public RunnerFixture {
protected:
  TScopedWindow window;

  void SetUp() override {
    RunnerFixture::SetUp();
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QvRunnerTestSink";
    RegisterClassW(&wc);
    window.reset(
        CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    Window = window.get();
    Calls = {};
    Dispatched = 0;
  }
};

struct TLine {
  const wchar_t* parameters;
  const wchar_t* afterQuotedPath; // what the program sees after its quoted path
  friend void PrintTo(const TLine& l, std::ostream* os) { *os << testing::PrintToString(std::wstring(l.parameters)); }
};

class CommandLine : public Runner, public testing::WithParamInterface<TLine> {};

TEST_P(CommandLine, ReachesTheProgramExactly) {
  ASSERT_TRUE(SpawnAndWait(sleeper, GetParam().parameters, SW_SHOW, wmExit));
  const auto lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], Quoted() + GetParam().afterQuotedPath);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, CommandLine,
    testing::Values(TLine{L"", L""}, TLine{L"-np", L" -np"}, TLine{L"-hm -hv -ns ", L" -hm -hv -ns "},
                    TLine{L"-ns \"C:\\作業 中\\My Project.dpr\"", L" -ns \"C:\\作業 中\\My Project.dpr\""},
                    TLine{L"  two  spaces  ", L"   two  spaces  "}));

TEST_F(Runner, PollEndsInTheCycleTheProgramEnds) {
  SetLifetime(300);
  const DWORD before = GetTickCount();
  ASSERT_TRUE(SpawnAndWait(sleeper, L"-np", SW_SHOW, wmPoll, Record));
  const DWORD took = GetTickCount() - before;

  EXPECT_EQ(Calls.count, 1);
  EXPECT_EQ(Calls.commandLine, Quoted() + L" -np");
  // The program ends 300 ms after its creation, well within the first one-second wait.
  EXPECT_GE(Calls.elapsed, 150u);
  EXPECT_LT(Calls.elapsed, 1000u);
  EXPECT_LE(Calls.elapsed, took);
  EXPECT_NE(Calls.info.dwProcessId, 0u);
  EXPECT_FALSE(HandleIsOpen(Calls.info.hProcess));
  EXPECT_FALSE(HandleIsOpen(Calls.info.hThread));
  // The message the callback posted was pumped before the call returned.
  EXPECT_EQ(Dispatched, 1);
  EXPECT_TRUE(Ended());
}

// What each cycle's call saw: its elapsed time and how many messages had been pumped before it.
std::vector<std::pair<std::uint32_t, int>> Cycles;
void RecordCycle(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info, bool& stop) {
  Cycles.emplace_back(elapsed, Dispatched);
  Record(commandLine, elapsed, info, stop);
}

TEST_F(Runner, PollCallsOncePerSecondAndPumpsAfterEveryCall) {
  Cycles.clear();
  SetLifetime(2500);
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", SW_SHOW, wmPoll, RecordCycle));
  EXPECT_TRUE(Ended());
  // Two full one-second waits, then the one the program ends in (the tick counter may round
  // a second down by a millisecond or a tick).
  ASSERT_EQ(Cycles.size(), 3u);
  EXPECT_GE(Cycles[0].first, 980u);
  EXPECT_GE(Cycles[1].first, Cycles[0].first + 980u);
  EXPECT_GT(Cycles[2].first, Cycles[1].first);
  EXPECT_LT(Cycles[2].first - Cycles[1].first, 1000u) << "the last wait ends with the program";
  // Each call's message is pumped after it, before the next wait.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Cycles[size_t(i)].second, i) << "before call " << i;
  EXPECT_EQ(Dispatched, 3);
}

TEST_F(Runner, StopInTheFirstCycleLeavesTheProgramRunningAndPumpsNothing) {
  SetLifetime(60000);
  PostMessageW(Window, WM_APP, 0, 0);
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", SW_SHOW, wmPoll, RecordAndStop));

  EXPECT_EQ(Calls.count, 1);
  EXPECT_GE(Calls.elapsed, 900u) << "the first cycle waits its full second";
  EXPECT_EQ(Dispatched, 0);
  EXPECT_EQ(QueuedAppMessages(), 2) << "the message posted before the call and the callback's";
  EXPECT_FALSE(HandleIsOpen(Calls.info.hProcess));
  EXPECT_FALSE(HandleIsOpen(Calls.info.hThread));

  const TScopedHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, Calls.info.dwProcessId));
  ASSERT_TRUE(process);
  EXPECT_EQ(WaitForSingleObject(process.get(), 0), DWORD(WAIT_TIMEOUT)) << "the program was ended";
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 10000);
}

TEST_F(Runner, PollWithoutCallbackWaitsForTheEndAndPumps) {
  SetLifetime(300);
  PostMessageW(Window, WM_APP, 0, 0);
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", SW_SHOW, wmPoll, nullptr));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Dispatched, 1);
}

TEST_F(Runner, ExitWaitsForTheEndWithoutPumping) {
  SetLifetime(500);
  PostMessageW(Window, WM_APP, 0, 0);
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", SW_SHOW, wmExit, Record));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Calls.count, 0) << "the callback belongs to the poll mode";
  EXPECT_EQ(Dispatched, 0);
}

TEST_F(Runner, InputIdleReturnsWhileTheProgramWaitsForInput) {
  SetLifetime(2000);
  SetEnvironmentVariableW(L"QV_SLEEPER_PUMP", L"1");
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", SW_SHOW, wmInputIdle));
  const auto lines = LogLines();
  EXPECT_TRUE(WaitForEnd());
  ASSERT_EQ(lines.size(), 2u) << "started and waiting, not yet ended";
  EXPECT_EQ(lines[0], Quoted());
}

class NoWait : public Runner, public testing::WithParamInterface<TWaitMode> {};

TEST_P(NoWait, ReturnsWhileTheProgramRuns) {
  SetLifetime(2000);
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", SW_SHOW, GetParam(), Record));
  EXPECT_FALSE(Ended());
  EXPECT_EQ(Calls.count, 0);
  EXPECT_TRUE(WaitForEnd()) << "the program never ran";
}

INSTANTIATE_TEST_SUITE_P(Modes, NoWait, testing::Values(wmNone, TWaitMode(4), TWaitMode(255)));

TEST_F(Runner, MissingProgramIsFalseWithoutCallback) {
  const std::wstring missing = dir + L"no such program.exe";
  for (TWaitMode mode : {wmNone, wmInputIdle, wmExit, wmPoll}) {
    const bool started = SpawnAndWait(missing, L"-np", SW_SHOW, mode, Record);
    const DWORD error = GetLastError();
    EXPECT_FALSE(started) << int(mode);
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND)) << "the system's reason, for the caller to report";
  }
  EXPECT_EQ(Calls.count, 0);
  EXPECT_EQ(Dispatched, 0);
}

class ShowCommand : public Runner, public testing::WithParamInterface<int> {};

TEST_P(ShowCommand, ReachesTheProgram) {
  ASSERT_TRUE(SpawnAndWait(sleeper, L"", GetParam(), wmExit));
  EXPECT_EQ(LoggedShow(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, ShowCommand, testing::Values(SW_SHOW, SW_SHOWMINNOACTIVE, SW_HIDE));

int Handled = 0;
WPARAM QuitCode = 0;
void CountAndDispatch(MSG& msg) {
  ++Handled;
  if (msg.message == WM_QUIT) QuitCode = msg.wParam;
  DispatchMessageW(&msg);
}

// A quit is the handler's to act on; put back, it would come first at every later peek and
// starve the pump of input and paint.
TEST_F(Runner, PumpHandsAQuitToTheHandlerAndGoesOn) {
  Handled = 0;
  SetMessageHandler(CountAndDispatch);
  PostMessageW(Window, WM_APP, 0, 0);
  PostQuitMessage(3);
  PostMessageW(Window, WM_APP, 0, 0);
  ProcessMessages();
  SetMessageHandler(nullptr);
  EXPECT_EQ(Dispatched, 2);
  EXPECT_EQ(Handled, 3);
  EXPECT_EQ(QuitCode, WPARAM(3));
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "message " << msg.message << " left behind";
}

TEST_F(Runner, PollPumpsThroughTheInstalledHandler) {
  Handled = 0;
  SetMessageHandler(CountAndDispatch);
  SetLifetime(300);
  const bool started = SpawnAndWait(sleeper, L"", SW_SHOW, wmPoll, Record);
  SetMessageHandler(nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(Handled, 1) << "the callback's message";
  EXPECT_EQ(Dispatched, 1);

  PostMessageW(Window, WM_APP, 0, 0);
  ProcessMessages();
  EXPECT_EQ(Handled, 1) << "the default handling is back";
  EXPECT_EQ(Dispatched, 2);
}
} // namespace
