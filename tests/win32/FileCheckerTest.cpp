// The file checker as its window meets it: answers come as one posted message per batch and
// are taken in on the window's thread; a slow test holds nobody; answers that come after the
// checker is gone reach nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "FileChecker.h"
#include "ScopedWin.h"

namespace {
const UINT Checked = WM_APP + 1;

class FileChecker : public testing::Test {
protected:
  void SetUp() override {
    // A window that only receives messages, to which the answers are posted.
    wnd.reset(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(wnd);
    dir = std::filesystem::temp_directory_path() / ("qvcheck" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Waits for the checker's message and takes the answers in, as the window procedure would.
  // False when no message came in time.
  bool ReceiveOne(TFileChecker& checker, std::unordered_set<std::wstring>* changed = nullptr,
                  DWORD timeoutMs = 5000) {
    MSG m;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(5))
      if (PeekMessageW(&m, wnd.get(), Checked, Checked, PM_REMOVE)) {
        auto c = checker.Receive();
        if (changed) *changed = std::move(c);
        return true;
      }
    return false;
  }
  std::wstring Touch(const std::wstring& name) {
    const std::wstring p = (dir / name).wstring();
    CloseHandle(CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return p;
  }

  TScopedWindow wnd;
  std::filesystem::path dir;
};

bool AnyAttributes(const std::wstring& p) { return GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST_F(FileChecker, AnswersArriveAsPostedBatchesAndAreKept) {
  TFileChecker checker(wnd.get(), Checked, AnyAttributes);
  const std::wstring present = Touch(L"a.dpr"), missing = (dir / L"gone.dpr").wstring();
  std::vector<std::wstring> paths;
  for (int i = 0; i < 200; ++i) paths.push_back(i % 2 ? present : missing + std::to_wstring(i));
  checker.Check(paths);
  EXPECT_EQ(checker.State(present), fsUnknown) << "nothing known before the window takes it in";
  EXPECT_TRUE(checker.Pending());
  // Told as changed: exactly the missing ones (unknown was drawn as present).
  std::unordered_set<std::wstring> changed, allChanged;
  while (checker.Pending()) {
    ASSERT_TRUE(ReceiveOne(checker, &changed));
    allChanged.insert(changed.begin(), changed.end());
  }
  EXPECT_EQ(allChanged.size(), 100u);
  EXPECT_EQ(allChanged.count(present), 0u);
  EXPECT_EQ(checker.State(present), fsPresent);
  for (int i = 0; i < 200; i += 2) EXPECT_EQ(checker.State(missing + std::to_wstring(i)), fsMissing);

  // A new test of a path keeps its old answer until the new one comes; a file that has come
  // meanwhile turns it round and tells the window so.
  const std::wstring later = missing + L"0";
  Touch(L"gone.dpr0");
  checker.Check(later);
  EXPECT_EQ(checker.State(later), fsMissing);
  ASSERT_TRUE(ReceiveOne(checker, &changed));
  EXPECT_EQ(changed, std::unordered_set<std::wstring>{later});
  EXPECT_EQ(checker.State(later), fsPresent);
  // An answer that a present path is present changes nothing the window draws.
  checker.Check(present);
  ASSERT_TRUE(ReceiveOne(checker, &changed));
  EXPECT_TRUE(changed.empty());
}

// A post refused once (a full queue refuses posts): the checker announces its answers again, so
// that every one is taken in and nothing stays pending.
std::atomic<int> refusals{0};
BOOL WINAPI RefuseFirstPosts(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (refusals > 0) {
    --refusals;
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  return PostMessageW(wnd, msg, wp, lp);
}

TEST_F(FileChecker, ARefusedPostIsTriedAgainAndNoAnswerIsLost) {
  for (const int refused : {1, 3}) {
    SCOPED_TRACE(refused);
    refusals = refused;
    TFileChecker checker(wnd.get(), Checked, AnyAttributes, RefuseFirstPosts);
    const std::wstring present = Touch(L"here.dpr"), missing = (dir / L"gone.dpr").wstring();
    checker.Check(std::vector<std::wstring>{present, missing});
    while (checker.Pending()) ASSERT_TRUE(ReceiveOne(checker)) << "answers were left unannounced";
    EXPECT_EQ(checker.State(present), fsPresent);
    EXPECT_EQ(checker.State(missing), fsMissing);
  }
}

// A test that hangs, as one on a share that does not answer: asking returns at once, and a
// checker destroyed meanwhile (its window closing) neither waits for it nor posts its answer.
TEST_F(FileChecker, ASlowTestHoldsNobodyAndItsLateAnswerReachesNothing) {
  static std::atomic<bool> release{false}, entered{false}, finished{false};
  release = entered = finished = false;
  auto hanging = [](const std::wstring&) {
    entered = true;
    while (!release) Sleep(5);
    finished = true;
    return true;
  };
  {
    auto checker = std::make_unique<TFileChecker>(wnd.get(), Checked, hanging);
    const DWORD start = GetTickCount();
    checker->Check(std::vector<std::wstring>{L"\\\\server\\share\\a.dpr", L"\\\\server\\share\\b.dpr"});
    while (!entered) Sleep(1);
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(checker->State(L"\\\\server\\share\\a.dpr"), fsUnknown);
    const DWORD closing = GetTickCount();
    checker.reset();
    EXPECT_LT(GetTickCount() - closing, 1000u) << "the close waited for the test";
  }
  release = true;
  while (!finished) Sleep(1);
  Sleep(100);
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, wnd.get(), Checked, Checked, PM_REMOVE)) << "an answer reached the window";
}
} // namespace
