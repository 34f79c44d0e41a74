// The taskbar entry carries the application's title while the main form keeps its own
// caption: the application's window has the entry and owns the main form. Minimising,
// restoring and the taskbar's clicks reach the forms.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <thread>
#include <vector>

#include "Application.h"
#include "Forms.h"
#include "MessageDialog.h"
#include "WindowTesting.h"

namespace {
// What a taskbar shows a button for: a visible top-level window that has no owner, or one
// that asks for a button with WS_EX_APPWINDOW, unless it is a tool window.
std::vector<HWND> TaskbarEntries() {
  std::vector<HWND> entries;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        const LONG ex = GetWindowLongW(w, GWL_EXSTYLE);
        if (IsWindowVisible(w) && !(ex & WS_EX_TOOLWINDOW) && (!GetWindow(w, GW_OWNER) || (ex & WS_EX_APPWINDOW)))
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      LPARAM(&entries));
  return entries;
}

// What a taskbar does with a click on a button: restores a minimised window, else brings
// the window to the front. The taskbar is another program: this test program, started again
// with the window in QV_TASKBAR_CLICK, plays it and ends before the tests run.
void ClickAsTheTaskbar(HWND w) {
  if (IsIconic(w))
    SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  else
    SetForegroundWindow(w);
}

const bool PlaysTheTaskbar = [] {
  wchar_t target[32] = {};
  if (!GetEnvironmentVariableW(L"QV_TASKBAR_CLICK", target, 32)) return false;
  ClickAsTheTaskbar(HWND(ULONG_PTR(wcstoull(target, nullptr, 16))));
  ExitProcess(0);
}();

// Clicks the window's taskbar button from another program, handling our messages meanwhile.
bool ClickTaskbarEntry(HWND w) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t target[32];
  swprintf(target, 32, L"%llx", static_cast<unsigned long long>(ULONG_PTR(w)));
  SetEnvironmentVariableW(L"QV_TASKBAR_CLICK", target);
  std::wstring cmd = L"\"" + std::wstring(self) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const bool started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableW(L"QV_TASKBAR_CLICK", nullptr);
  if (!started) return false;
  const bool ended = PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 20000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ended;
}

std::wstring Text(HWND w) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 256);
  return buf;
}

class TMainTestForm : public TForm {
public:
  TMainTestForm() {
    DesignCaption = L"Delphi ";
    DesignClientWidth = 300;
    DesignClientHeight = 200;
    Position = TPosition::poScreenCenter;
  }
  const wchar_t* ClassName() const override { return L"TTaskbarTestMain"; }
  int closeRequests = 0;

protected:
  // Closing the main form would end the test program's loops: counted instead.
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_CLOSE) {
      ++closeRequests;
      return 0;
    }
    return TForm::WndProc(msg, wp, lp);
  }
};

class Taskbar : public testing::Test {
protected:
  void SetUp() override {
    Application().Title = L"Quorvane";
    Application().CreateForm(main);
    main->Show();
    app = Application().Handle();
    // The entry follows once the form has painted.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(app); }));
  }
  void TearDown() override { Application().DestroyForms(); }
  TMainTestForm* main = nullptr;
  HWND app = nullptr;
};

TEST_F(Taskbar, TheOneEntryHasTheTitleAndOwnsTheMainFormWhichKeepsItsCaption) {
  const std::vector<HWND> entries = TaskbarEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], app);
  EXPECT_EQ(Text(app), L"Quorvane");
  RECT r;
  GetWindowRect(app, &r);
  EXPECT_TRUE(IsRectEmpty(&r)); // nothing of it to be seen
  EXPECT_EQ(GetWindow(main->Handle(), GW_OWNER), app);
  EXPECT_EQ(FindWindowW(L"TTaskbarTestMain", nullptr), main->Handle());
  EXPECT_EQ(main->Caption(), L"Delphi ");
  // A dialog over the main form has no entry of its own.
  auto dialog = CreateMessageDialog(L"?", mtConfirmation, mbYes | mbNo);
  dialog->Show();
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), main->Handle());
  EXPECT_EQ(TaskbarEntries(), entries);
  dialog->Destroying();
  dialog.reset();
  Application().DestroyForms();
  EXPECT_TRUE(TaskbarEntries().empty());
}

TEST_F(Taskbar, ItsClicksActivateTheMainFormAndMinimisingLeavesOnlyTheEntry) {
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == main->Handle(); }));
  // A click while another program is in front activates the main form, not the entry's window.
  SetForegroundWindow(GetDesktopWindow());
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() != main->Handle(); }));
  ASSERT_TRUE(ClickTaskbarEntry(app));
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == main->Handle(); }));
  // The minimise box of the main form.
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  EXPECT_TRUE(IsIconic(app));
  EXPECT_EQ(TaskbarEntries(), std::vector<HWND>{app});
  ASSERT_TRUE(ClickTaskbarEntry(app));
  EXPECT_FALSE(IsIconic(app));
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  // Close on the entry's menu closes the main form.
  SendMessageW(app, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(main->closeRequests, 1);
}

TEST_F(Taskbar, AClickWhileAQuestionIsOpenActivatesTheQuestion) {
  std::atomic<bool> entryEnabled{false}, questionInFront{false};
  std::thread user([&] {
    HWND question = nullptr;
    for (int i = 0; i < 500 && !(question && IsWindowVisible(question)); ++i, Sleep(10))
      question = FindWindowW(L"TMessageForm", nullptr);
    SetForegroundWindow(GetDesktopWindow());
    for (int i = 0; i < 500 && GetForegroundWindow() == question; ++i) Sleep(10);
    entryEnabled = IsWindowEnabled(app);
    ClickTaskbarEntry(app);
    for (int i = 0; i < 500 && !questionInFront; ++i, Sleep(10)) questionInFront = GetForegroundWindow() == question;
    PostMessageW(FindWindowExW(question, nullptr, L"Button", L"いいえ(&N)"), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(MessageDlg(L"?", mtConfirmation, mbYes | mbNo, 0), mrNo);
  user.join();
  EXPECT_TRUE(entryEnabled);
  EXPECT_TRUE(questionInFront);
}
} // namespace
