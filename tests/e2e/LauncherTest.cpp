// The real program, as the user starts it: a copy of Quorvane.exe in a folder of its own,
// the IDE's registry keys written by reg.exe, and the window read from outside through the
// messages any other program may send it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
std::wstring WindowsPath(const char* unixPath) {
  std::wstring p = L"Z:";
  for (const char* c = unixPath; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

// Runs a command line and waits for it; its exit code.
DWORD RunCommand(std::wstring cmd) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return DWORD(-1);
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

void RegAdd(const std::wstring& key, const std::wstring& name, const std::wstring& data) {
  ASSERT_EQ(RunCommand(L"reg.exe add \"HKCU\\Software\\Borland\\Delphi\\" + key + L"\" /v \"" + name +
                       L"\" /t REG_SZ /d \"" + data + L"\" /f"),
            0u);
}

std::wstring Text(HWND w) {
  wchar_t buf[512] = {};
  GetWindowTextW(w, buf, 512);
  return buf;
}

std::vector<HWND> Children(HWND parent, const wchar_t* cls) {
  std::pair<const wchar_t*, std::vector<HWND>> found{cls, {}};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        auto* f = reinterpret_cast<std::pair<const wchar_t*, std::vector<HWND>>*>(p);
        wchar_t name[64];
        GetClassNameW(w, name, 64);
        if (_wcsicmp(name, f->first) == 0) f->second.push_back(w);
        return TRUE;
      },
      LPARAM(&found));
  return found.second;
}

// A list's or a combo box's entries, read with its own count and text messages.
std::vector<std::wstring> Items(HWND control, UINT countMsg, UINT textMsg) {
  std::vector<std::wstring> items;
  for (LRESULT i = 0, n = SendMessageW(control, countMsg, 0, 0); i < n; ++i) {
    wchar_t buf[512] = {};
    SendMessageW(control, textMsg, i, LPARAM(buf));
    items.push_back(buf);
  }
  return items;
}

std::vector<HWND> VisibleTopLevel() {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      LPARAM(&all));
  return all;
}

class Launcher : public testing::Test {
protected:
  std::wstring dir, exe, ide;
  PROCESS_INFORMATION pi{};
  HWND main = nullptr;

  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir = std::wstring(temp) + L"Quorvane e2e " + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    CreateDirectoryW((dir + L"Delphi 7").c_str(), nullptr);
    exe = dir + L"Quorvane.exe";
    ide = dir + L"Delphi 7\\delphi32.exe";
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_QUORVANE_EXE).c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_STANDIN_EXE).c_str(), ide.c_str(), FALSE));
    RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\" /f");
  }

  void TearDown() override {
    if (pi.hProcess) {
      if (main && IsWindow(main)) PostMessageW(main, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
    RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\" /f");
    DeleteFileW(exe.c_str());
    DeleteFileW(ide.c_str());
    DeleteFileW((dir + L"Quorvane.ini").c_str());
    RemoveDirectoryW((dir + L"Delphi 7").c_str());
    RemoveDirectoryW(dir.c_str());
  }

  // Starts the program with the given arguments and waits for its window.
  void Start(const std::wstring& args) {
    std::wstring cmd = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
    for (int i = 0; i < 1000 && !(main && IsWindowVisible(main)); ++i, Sleep(10))
      main = FindWindowW(L"TQuorvane", nullptr);
    ASSERT_TRUE(main && IsWindowVisible(main));
  }
};

TEST_F(Launcher, ShowsTheInstalledVersionsAndTheSelectedOnesHistory) {
  RegAdd(L"Delphi7", L"App", ide);
  RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'C:\\Work\\Sample Project\\Sample.dpr',2");
  RegAdd(L"Delphi7\\Closed Projects", L"File_1", L"0,'C:\\作業\\表示.dpr',1");
  RegAdd(L"Delphi6", L"App", L"C:\\D6\\delphi32.exe");
  RegAdd(L"Delphi6\\Closed Projects", L"File_0", L"0,'C:\\Old\\Legacy.dpr',0");
  // The version named on the command line, in other letter case, is the one selected.
  Start(L"DELPHI7");
  EXPECT_EQ(Text(main), L"Delphi ");
  auto combos = Children(main, L"ComboBox");
  ASSERT_EQ(combos.size(), 1u);
  auto versions = Items(combos[0], CB_GETCOUNT, CB_GETLBTEXT);
  std::sort(versions.begin(), versions.end());
  EXPECT_EQ(versions, (std::vector<std::wstring>{L"Delphi6", L"Delphi7"}));
  wchar_t selected[64] = {};
  SendMessageW(combos[0], CB_GETLBTEXT, SendMessageW(combos[0], CB_GETCURSEL, 0, 0), LPARAM(selected));
  EXPECT_STREQ(selected, L"Delphi7");
  auto lists = Children(main, L"ListBox");
  ASSERT_EQ(lists.size(), 2u);
  std::vector<std::vector<std::wstring>> contents{Items(lists[0], LB_GETCOUNT, LB_GETTEXT),
                                                  Items(lists[1], LB_GETCOUNT, LB_GETTEXT)};
  EXPECT_NE(std::find(contents.begin(), contents.end(), std::vector<std::wstring>{L"通常起動"}), contents.end());
  const std::vector<std::wstring> history{L"C:\\Work\\Sample Project\\Sample.dpr", L"C:\\作業\\表示.dpr"};
  EXPECT_NE(std::find(contents.begin(), contents.end(), history), contents.end());
}

TEST_F(Launcher, HelpWithoutAHelpFileLeavesTheProgramRunning) {
  RegAdd(L"Delphi7", L"App", ide);
  Start(L"");
  HWND help = nullptr;
  for (HWND b : Children(main, L"Button"))
    if (Text(b) == L"ヘルプ(&H)") help = b;
  ASSERT_NE(help, nullptr);
  const std::vector<HWND> before = VisibleTopLevel();
  PostMessageW(help, BM_CLICK, 0, 0);
  // The viewer reports the missing file in a window of its own.
  HWND viewer = nullptr;
  for (int i = 0; i < 1000 && !viewer; ++i, Sleep(10))
    for (HWND w : VisibleTopLevel())
      if (std::find(before.begin(), before.end(), w) == before.end() && w != main) viewer = w;
  ASSERT_NE(viewer, nullptr);
  DWORD viewerPid = 0;
  GetWindowThreadProcessId(viewer, &viewerPid);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 500), DWORD(WAIT_TIMEOUT));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, viewerPid)) {
    TerminateProcess(p, 0);
    CloseHandle(p);
  }
}
} // namespace
