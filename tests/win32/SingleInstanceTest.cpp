// One launcher per settings file: a later start hands its arguments over, waits while the first
// is busy, gives up on one that does not answer, and what the first did not answer in time is
// never acted on.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

#include "HandOver.h"
#include "SingleInstance.h"

namespace {
using TArgs = std::vector<std::wstring>;

// The first launcher's side, recording what reaches it.
class TRecorder : public THandOverReceiver {
public:
  bool accepting = true;
  bool acting = true;
  std::vector<TArgs> received;
  bool Accepting() const override { return accepting; }
  bool Received(const TArgs& args) override {
    if (!acting) return false;
    received.push_back(args);
    return true;
  }
};

// Messages of this thread, until done or the time is up.
template <class P> bool PumpUntil(P done, DWORD timeoutMs = 10000) {
  for (const DWORD start = GetTickCount(); !done(); Sleep(10)) {
    if (GetTickCount() - start > timeoutMs) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return true;
}

// A later start on a thread of its own: the lock is held per thread, as per process.
class TLater {
public:
  TLater(const std::wstring& settings, TArgs args, DWORD limitMs)
      : thread_([=, this] {
          TSingleInstance later(settings);
          wasFirst = later.First();
          const DWORD start = GetTickCount();
          if (!wasFirst) result = later.HandOver(args, limitMs);
          took = GetTickCount() - start;
          done = true;
        }) {}
  ~TLater() { thread_.join(); }
  std::atomic<bool> done = false, wasFirst = true;
  std::atomic<THandOverResult> result = THandOverResult::hoFirst;
  std::atomic<DWORD> took = 0;

private:
  std::thread thread_;
};

class SingleInstance : public testing::Test {
protected:
  std::wstring dir;
  void SetUp() override {
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
    dir = temp + L"qvinstance-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
  }
  void TearDown() override { RemoveDirectoryW(dir.c_str()); }
};

TEST_F(SingleInstance, ALaterStartForTheSameFileHandsOverItsArgumentsInAnyLetterCase) {
  const std::wstring settings = dir + L"\\Quorvane.ini";
  TSingleInstance first(settings);
  ASSERT_TRUE(first.First());
  TRecorder recorder;
  first.Listen(recorder);
  {
    TLater later(dir + L"\\..\\" + dir.substr(dir.rfind(L'\\') + 1) + L"\\QUORVANE.INI",
                 {L"Delphi 7", L"", L"C:\\作業 中\\a.dpr"}, 5000);
    EXPECT_TRUE(PumpUntil([&] { return later.done.load(); }));
    EXPECT_FALSE(later.wasFirst);
    EXPECT_EQ(later.result, THandOverResult::hoTaken);
  }
  EXPECT_TRUE(PumpUntil([&] { return !recorder.received.empty(); }));
  // Only what the launcher uses, a version and a project, is handed over.
  EXPECT_EQ(recorder.received, std::vector<TArgs>{(TArgs{L"Delphi 7", L""})});

  std::atomic<bool> otherFirst = false;
  std::thread other([&] { otherFirst = TSingleInstance(dir + L"\\Other.ini").First(); });
  other.join();
  EXPECT_TRUE(otherFirst) << "another settings file has a launcher of its own";
}

TEST_F(SingleInstance, WhileTheFirstIsBusyTheLaterStartWaitsBeyondTheLimitAndBecomesTheFirstAtItsEnd) {
  auto first = std::make_unique<TSingleInstance>(dir + L"\\Quorvane.ini");
  TRecorder recorder;
  recorder.accepting = false; // launching
  first->Listen(recorder);
  TLater later(dir + L"\\Quorvane.ini", {L"Delphi 6"}, 1000);
  EXPECT_FALSE(PumpUntil([&] { return later.done.load(); }, 3000)) << "gave up on a first that answers";
  // The first ends: its window goes, then its lock.
  first->StopListening();
  Sleep(300);
  first.reset();
  EXPECT_TRUE(PumpUntil([&] { return later.done.load(); }));
  EXPECT_EQ(later.result, THandOverResult::hoFirst);
  EXPECT_TRUE(recorder.received.empty());
}

TEST_F(SingleInstance, AFirstThatDoesNotAnswerIsGivenUpOnAndWhatCameTooLateIsNotActedOn) {
  TSingleInstance first(dir + L"\\Quorvane.ini");
  TRecorder recorder;
  first.Listen(recorder);
  {
    // This thread handles no message until the later start has given up.
    TLater later(dir + L"\\Quorvane.ini", {L"Delphi 6"}, 1000);
    while (!later.done) Sleep(10);
    EXPECT_EQ(later.result, THandOverResult::hoNoAnswer);
    EXPECT_GE(later.took, 900u);
    EXPECT_LT(later.took, 3000u);
  }
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(recorder.received.empty());

  // And it answers the next one as before.
  TLater next(dir + L"\\Quorvane.ini", {L"Delphi 7"}, 5000);
  EXPECT_TRUE(PumpUntil([&] { return !recorder.received.empty(); }));
  EXPECT_EQ(recorder.received, std::vector<TArgs>{TArgs{L"Delphi 7"}});
}

TEST_F(SingleInstance, WhileAQuestionHoldsARequestTheNextStartWaitsAndBothRunInOrder) {
  TSingleInstance first(dir + L"\\Quorvane.ini");
  TRecorder recorder;
  recorder.acting = false; // a question is open
  first.Listen(recorder);
  TLater one(dir + L"\\Quorvane.ini", {L"Delphi 6"}, 5000);
  EXPECT_TRUE(PumpUntil([&] { return one.done.load(); }));
  EXPECT_EQ(one.result, THandOverResult::hoTaken);
  TLater two(dir + L"\\Quorvane.ini", {L"Delphi 7"}, 5000);
  EXPECT_FALSE(PumpUntil([&] { return two.done.load(); }, 1000)) << "taken while another request waits";
  EXPECT_TRUE(recorder.received.empty());
  recorder.acting = true;
  first.Retry();
  EXPECT_TRUE(PumpUntil([&] { return recorder.received.size() == 2 && two.done; }));
  EXPECT_EQ(two.result, THandOverResult::hoTaken);
  EXPECT_EQ(recorder.received, (std::vector<TArgs>{TArgs{L"Delphi 6"}, TArgs{L"Delphi 7"}}));
}

// The first request's handling pumps messages for a while, as a launch's wait does, and a
// second later start comes meanwhile: it is told to wait (the waiting launcher asked to show
// itself), never taken and then dropped, and runs once the first is done.
class TLaunchingRecorder : public THandOverReceiver {
public:
  std::wstring settings;
  std::vector<TArgs> received;
  int refused = 0, refusedDuringTheLaunch = 0;
  std::unique_ptr<TLater> second;
  bool Accepting() const override { return true; }
  void Refused() override { ++refused; }
  bool Received(const TArgs& args) override {
    received.push_back(args);
    if (received.size() == 1) {
      second = std::make_unique<TLater>(settings, TArgs{L"Delphi 7"}, 5000);
      PumpUntil([] { return false; }, 1500);
      refusedDuringTheLaunch = refused;
    }
    return true;
  }
};

TEST_F(SingleInstance, ALaterStartDuringARequestsHandlingWaitsAndRunsAfterIt) {
  TSingleInstance first(dir + L"\\Quorvane.ini");
  TLaunchingRecorder recorder;
  recorder.settings = dir + L"\\Quorvane.ini";
  first.Listen(recorder);
  TLater one(recorder.settings, {L"Delphi 6"}, 5000);
  EXPECT_TRUE(PumpUntil([&] { return recorder.second && recorder.second->done && recorder.received.size() == 2; }));
  EXPECT_GT(recorder.refusedDuringTheLaunch, 0) << "the second start was not told to wait";
  ASSERT_TRUE(recorder.second);
  EXPECT_EQ(recorder.second->result, THandOverResult::hoTaken);
  EXPECT_EQ(recorder.received, (std::vector<TArgs>{TArgs{L"Delphi 6"}, TArgs{L"Delphi 7"}}));
}

// Any program of the user's can send to the first launcher: while a question is open it keeps
// one request, with only what it uses, and tells the senders beyond it to wait.
TEST_F(SingleInstance, AFloodOfHandOversWhileAQuestionIsOpenKeepsOneRequest) {
  TSingleInstance first(dir + L"\\Quorvane.ini");
  TRecorder recorder;
  recorder.acting = false; // a question is open
  first.Listen(recorder);
  HWND window = nullptr;
  while ((window = FindWindowExW(HWND_MESSAGE, window, L"QuorvaneInstance", nullptr))) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId()) break;
  }
  ASSERT_NE(window, nullptr);
  auto send = [&](const THandOver& h) {
    const std::string block = EncodeHandOver(h);
    COPYDATASTRUCT data{0x51564832, DWORD(block.size()), const_cast<char*>(block.data())};
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, LPARAM(&data), SMTO_ABORTIFHUNG, 2000, &answer);
    return answer;
  };
  const std::wstring half(MaxHandOverChars / 2, L'p');
  std::vector<DWORD_PTR> answers;
  for (int i = 0; i < 2000; ++i) {
    TArgs args{std::to_wstring(i), half};
    for (int extra = 0; extra < 10; ++extra) args.push_back(L"unused");
    answers.push_back(send({GetTickCount64() + 4000, args}));
  }
  std::vector<DWORD_PTR> expected(MaxPendingHandOvers, 1);
  expected.resize(2000, 2); // busy: the later start waits
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(send({GetTickCount64() + HandOverLimitMs + 60000, {L"far"}}), 0u) << "a deadline beyond the limit";
  EXPECT_EQ(send({GetTickCount64() + 4000, {half, half + L"x"}}), 0u) << "too long";

  recorder.acting = true;
  first.Retry();
  EXPECT_TRUE(PumpUntil([&] { return recorder.received.size() == MaxPendingHandOvers; }));
  PumpUntil([] { return false; }, 300);
  ASSERT_EQ(recorder.received.size(), MaxPendingHandOvers);
  for (size_t i = 0; i < MaxPendingHandOvers; ++i) EXPECT_EQ(recorder.received[i], (TArgs{std::to_wstring(i), half}));
}

TEST_F(SingleInstance, ARequestTooLongToHandOverIsToldSoAtOnce) {
  TSingleInstance first(dir + L"\\Quorvane.ini");
  TRecorder recorder;
  first.Listen(recorder);
  TLater later(dir + L"\\Quorvane.ini", {L"Delphi 7", std::wstring(MaxHandOverChars, L'p')}, 5000);
  EXPECT_TRUE(PumpUntil([&] { return later.done.load(); }));
  EXPECT_EQ(later.result, THandOverResult::hoTooLong);
  EXPECT_LT(later.took, 1000u);
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(recorder.received.empty());
}
} // namespace
