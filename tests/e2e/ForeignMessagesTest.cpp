// What another program may send or post to the launcher's windows: a density change whose
// rectangle pointer is none of the launcher's, and a notification that points nowhere. The
// launcher goes on, in its main loop and inside a message box alike, and its close still saves.
#include "Launcher.h"

namespace {
// A rectangle in the launcher's own memory, where a pointer from the system would point.
class TRemoteRect {
public:
  TRemoteRect(HANDLE process, const RECT& r) : process_(process) {
    at_ = VirtualAllocEx(process, nullptr, sizeof r, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!at_ || !WriteProcessMemory(process, at_, &r, sizeof r, nullptr)) ADD_FAILURE() << ErrorText(GetLastError());
  }
  ~TRemoteRect() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  TRemoteRect(const TRemoteRect&) = delete;
  TRemoteRect& operator=(const TRemoteRect&) = delete;
  LPARAM Pointer() const { return LPARAM(at_); }

private:
  HANDLE process_;
  void* at_ = nullptr;
};

RECT WindowRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

class ForeignMessages : public Launcher {
protected:
  // This screen's density and another one.
  const int here = [] {
    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ppi;
  }();
  const int there = here == 96 ? 144 : 96;

  // Posts both messages with a pointer into nothing; they are dropped unread.
  void PostBadPointers(HWND to) {
    ASSERT_TRUE(PostMessageW(to, WM_DPICHANGED, MAKEWPARAM(there, there), 0x10)) << ErrorText(GetLastError());
    ASSERT_TRUE(PostMessageW(to, WM_NOTIFY, 0, 0x10)) << ErrorText(GetLastError());
    // A program that faulted may still be there, held by the debugger: it no longer answers.
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(to, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result)) << "no answer after a posted message";
    ASSERT_TRUE(Running()) << "ended by a posted message";
  }

  bool SendDensity(int ppi, LPARAM rect) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(main, WM_DPICHANGED, MAKEWPARAM(ppi, ppi), rect, SMTO_BLOCK, 5000, &result) != 0;
  }

  // Closes the window as a user would and waits for the program's end; its exit code.
  DWORD CloseAndWait() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the launcher did not end";
      return DWORD(-1);
    }
    DWORD code = DWORD(-1);
    GetExitCodeProcess(pi.hProcess, &code);
    Ended();
    return code;
  }
};

TEST_F(ForeignMessages, ADensityChangeFromAnotherProgramNeitherEndsTheLauncherNorMovesItsWindowAway) {
  RegAdd(L"Delphi7", L"App", ide);
  SaveProjectSelected(L"C:\\Work\\Sample Project\\Sample.dpr");
  ASSERT_NO_FATAL_FAILURE(Start(L""));
  const RECT start = WindowRect(main);
  const HWND boot = Button(L"起動(&E)");
  ASSERT_TRUE(boot);
  ASSERT_EQ(Height(WindowRect(boot)), MulDiv(25, here, 96));

  ASSERT_NO_FATAL_FAILURE(PostBadPointers(main));
  const RECT now = WindowRect(main);
  EXPECT_TRUE(EqualRect(&start, &now)) << "a posted density change was taken";

  // Sent with a pointer into nothing: the window takes the density, its own rectangle scaled
  // about its corner.
  ASSERT_TRUE(SendDensity(there, 0x10)) << ErrorText(GetLastError());
  ASSERT_TRUE(Running()) << "ended by a sent density change";
  const RECT moved = WindowRect(main);
  EXPECT_EQ(moved.left, start.left);
  EXPECT_EQ(moved.top, start.top);
  EXPECT_EQ(Width(moved), MulDiv(Width(start), there, here));
  EXPECT_EQ(Height(WindowRect(boot)), MulDiv(25, there, 96));

  // Sent with a real rectangle elsewhere in the launcher's memory: from another program it is
  // not trusted either; the window goes back to this density where it stands.
  {
    const TRemoteRect elsewhere(pi.hProcess, {900, 700, 1000, 760});
    ASSERT_TRUE(SendDensity(here, elsewhere.Pointer())) << ErrorText(GetLastError());
  }
  ASSERT_TRUE(Running()) << "ended by a density change with a rectangle";
  const RECT back = WindowRect(main);
  EXPECT_EQ(back.left, start.left);
  EXPECT_EQ(back.top, start.top);
  EXPECT_NEAR(Width(back), Width(start), 1);
  EXPECT_EQ(Height(WindowRect(boot)), MulDiv(25, here, 96));

  // The run's changes are kept: the selection moved to the normal start, and the close saves it.
  SendMessageW(ActiveList(), LB_SETCURSEL, 0, 0);
  EXPECT_EQ(CloseAndWait(), 0u);
  const TFormSettings saved = Saved();
  EXPECT_EQ(saved.ActiveItemIndex, 0);
  EXPECT_EQ(saved.Actives, (std::vector<std::wstring>{L"通常起動", L"C:\\Work\\Sample Project\\Sample.dpr"}));
}

// A message box has a loop of the system's own, which hands out what is posted as well.
TEST_F(ForeignMessages, PostedWhileAMessageBoxIsOpenTheyAreDroppedThere) {
  // A version without a program: its bin folder cannot be opened, and a box says so.
  RegAdd(L"Delphi7", L"Other", L"x");
  SaveProjectSelected(L"C:\\Work\\Sample Project\\Sample.dpr");
  ASSERT_NO_FATAL_FAILURE(Start(L""));
  const RECT start = WindowRect(main);
  HWND openBin = Button(L"&Binフォルダを開く");
  ASSERT_TRUE(openBin);
  PostMessageW(openBin, BM_CLICK, 0, 0);
  HWND box = WaitForOwnWindow(L"#32770");
  ASSERT_TRUE(box) << "no box came";

  ASSERT_NO_FATAL_FAILURE(PostBadPointers(main));
  ASSERT_NO_FATAL_FAILURE(PostBadPointers(box));
  EXPECT_TRUE(IsWindowVisible(box));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(box); }));
  const RECT now = WindowRect(main);
  EXPECT_TRUE(EqualRect(&start, &now)) << "a posted density change was taken";

  SendMessageW(ActiveList(), LB_SETCURSEL, 0, 0);
  EXPECT_EQ(CloseAndWait(), 0u);
  EXPECT_EQ(Saved().ActiveItemIndex, 0);
}

// A creation message another program sends to the launcher's hand-over window after its
// creation names no object behind it, nor renames the window later starts look for: they are
// still handed over, and the close saves.
TEST_F(ForeignMessages, ACreationMessageFromAnotherProgramIsNotTaken) {
  RegAdd(L"Delphi7", L"App", ide);
  RegAdd(L"Delphi6", L"App", ide);
  SaveProjectSelected(L"C:\\Work\\Sample Project\\Sample.dpr");
  ASSERT_NO_FATAL_FAILURE(Start(L"Delphi7"));
  HWND instance = nullptr;
  while ((instance = FindWindowExW(HWND_MESSAGE, instance, L"QuorvaneInstance", nullptr)) != nullptr)
    if (ProcessOf(instance) == pi.dwProcessId) break;
  ASSERT_TRUE(instance) << "no hand-over window";
  CREATESTRUCTW create{};
  create.lpCreateParams = reinterpret_cast<void*>(0x10);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(instance, WM_NCCREATE, 0, LPARAM(&create), SMTO_BLOCK, 5000, &result);
  ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result)) << "no answer after it";

  EXPECT_EQ(RunCommand(L"\"" + exe + L"\" Delphi6"), 0u);
  EXPECT_TRUE(WaitFor([&] { return Version() == L"Delphi6"; })) << "the later start's version was not taken";
  EXPECT_EQ(CloseAndWait(), 0u);
  EXPECT_EQ(Saved().LastUseIDE, L"Delphi6");
}
} // namespace
