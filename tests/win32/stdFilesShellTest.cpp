// ShellRun against the real shell. Opening a folder shows a window, so these tests hold the
// test display.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "RunnerFixture.h"
#include "ScopedWin.h"
#include "stdFiles.h"

namespace {
using ShellRunTest = RunnerFixture;

// The window once it is shown; it may exist a moment before that.
HWND WaitForVisibleWindow(const wchar_t* cls, const std::wstring& caption) {
  HWND wnd = nullptr;
  for (int i = 0; i < 300; ++i) {
    wnd = FindWindowW(cls, caption.c_str());
    if (wnd && IsWindowVisible(wnd)) break;
    Sleep(50);
  }
  return wnd;
}

TEST_F(ShellRunTest, WaitRunsTheProgramToItsEnd) {
  SetLifetime(300);
  EXPECT_EQ(ShellRun(sleeper, SW_SHOWMINNOACTIVE, true), 1);
  EXPECT_TRUE(Ended());
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], Quoted());
  EXPECT_EQ(LoggedShow(), SW_SHOWMINNOACTIVE);
}

TEST_F(ShellRunTest, WaitOnAMissingProgramIsZero) {
  EXPECT_EQ(ShellRun(dir + L"no such program.exe", SW_SHOW, true), 0);
}

TEST_F(ShellRunTest, OpenStartsAProgramAndReturnsAtOnce) {
  SetLifetime(2000);
  EXPECT_GT(ShellRun(sleeper, SW_SHOWMINNOACTIVE, false), 32);
  EXPECT_FALSE(Ended());
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(LoggedShow(), SW_SHOWMINNOACTIVE);
}

TEST_F(ShellRunTest, OpenShowsAFolder) {
  const std::wstring name = L"bin " + std::to_wstring(GetCurrentProcessId());
  const std::wstring folder = dir + name;
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_GT(ShellRun(folder, SW_SHOW, false), 32);

  // Wine's shell opens folders in a window of its explorer, captioned with the folder's name.
  HWND wnd = WaitForVisibleWindow(L"ExplorerWClass", name);
  ASSERT_NE(wnd, nullptr) << "no window for the folder";
  EXPECT_TRUE(IsWindowVisible(wnd));
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  const TScopedHandle explorer(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid));
  PostMessageW(wnd, WM_CLOSE, 0, 0);
  if (explorer && WaitForSingleObject(explorer.get(), 10000) != WAIT_OBJECT_0) TerminateProcess(explorer.get(), 0);
  RemoveDirectoryW(folder.c_str());
}

TEST_F(ShellRunTest, OpenReportsTheShellsError) {
  EXPECT_EQ(ShellRun(dir + L"missing.txt", SW_SHOW, false), SE_ERR_FNF);
}
} // namespace
