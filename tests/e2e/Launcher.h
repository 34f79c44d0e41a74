#pragma once
// The real program as the user starts it: a copy of Quorvane.exe in a folder of its own (with
// a space in its name), the IDE's registry keys written by reg.exe, the stand-in IDE as the
// IDE's program, and the window read and driven from outside, through the messages any other
// program may send it and through real input on the test display.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FormSettingsPrinter.h"
#include "SettingsExamples.h"
#include "SystemError.h"
#include "TestFiles.h"
#include "TextFileSystem.h"
#include "Utf8.h"

inline std::wstring WindowsPath(const char* unixPath) {
  std::wstring p = L"Z:";
  for (const char* c = unixPath; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

// A failure's reason: the error code and the system's words for it.
inline std::string ErrorText(DWORD error) {
  return std::to_string(error) + " " + testing::PrintToString(SystemErrorText(error));
}

// Runs a command line and waits for it, a minute at most; its exit code. A program that cannot
// be started or does not end fails the test with the reason, never passes for an exit code.
// Wine's process creation fails now and then with ERROR_INTERNAL_ERROR on a machine loaded
// past its cores (seen once for reg.exe at a load of 6 on two cores): that one is tried again.
inline DWORD RunCommand(std::wstring cmd) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
    error = started ? 0 : GetLastError();
    if (error != ERROR_INTERNAL_ERROR) break;
    Sleep(500);
  }
  if (!started) {
    ADD_FAILURE() << "cannot start " << testing::PrintToString(cmd) << ": " << ErrorText(error);
    return DWORD(-1);
  }
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << testing::PrintToString(cmd) << " did not end within a minute";
    TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, 10000);
  } else if (!GetExitCodeProcess(pi.hProcess, &code)) {
    ADD_FAILURE() << "no exit code of " << testing::PrintToString(cmd) << ": " << ErrorText(GetLastError());
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

inline void RegAdd(const std::wstring& key, const std::wstring& name, const std::wstring& data) {
  ASSERT_EQ(RunCommand(L"reg.exe add \"HKCU\\Software\\Borland\\Delphi\\" + key + L"\" /v \"" + name +
                       L"\" /t REG_SZ /d \"" + data + L"\" /f"),
            0u);
}

inline std::wstring Text(HWND w) {
  wchar_t buf[512] = {};
  GetWindowTextW(w, buf, 512);
  return buf;
}

inline std::vector<HWND> Children(HWND parent, const wchar_t* cls) {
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
inline std::vector<std::wstring> Items(HWND control, UINT countMsg, UINT textMsg) {
  std::vector<std::wstring> items;
  for (LRESULT i = 0, n = SendMessageW(control, countMsg, 0, 0); i < n; ++i) {
    wchar_t buf[512] = {};
    SendMessageW(control, textMsg, i, LPARAM(buf));
    items.push_back(buf);
  }
  return items;
}

inline std::vector<HWND> VisibleTopLevel() {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      LPARAM(&all));
  return all;
}

inline std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

inline DWORD ProcessOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

// The top-level windows of a class, hidden ones too.
inline std::vector<HWND> TopLevelOfClass(const wchar_t* cls) {
  std::pair<const wchar_t*, std::vector<HWND>> found{cls, {}};
  EnumWindows(
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        auto* f = reinterpret_cast<std::pair<const wchar_t*, std::vector<HWND>>*>(p);
        if (ClassOf(w) == f->first) f->second.push_back(w);
        return TRUE;
      },
      LPARAM(&found));
  return found.second;
}

// A Windows bitmap file of the given size, 24 bits per pixel, in one colour.
inline bool WriteBitmapFile(const std::wstring& path, int width, int height) {
  const DWORD stride = DWORD((width * 3 + 3) & ~3), size = stride * DWORD(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + size;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  const std::string pixels(size, '\x60');
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, &file, sizeof file, &written, nullptr) &&
                  WriteFile(f, &info, sizeof info, &written, nullptr) &&
                  WriteFile(f, pixels.data(), size, &written, nullptr);
  CloseHandle(f);
  return ok;
}

// A name for this test process's files in the Unix /tmp, which every prefix shares: Windows
// process ids repeat across prefixes, so the start's moment is part of it.
inline const std::wstring& RunTag() {
  static const std::wstring tag = [] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(now.QuadPart);
  }();
  return tag;
}

// Real input: xdotool on the test display, run to its end before the test goes on, 20 seconds at
// most (a run that waits for a window gone meanwhile never ends by itself). Wine gives a Windows
// program no handle of a Unix one to wait on, so the run is a small script that leaves its exit
// status in a file when it ends; the status, or -1 when it did not end in time. What it prints
// goes to output when one is given.
inline int Xdotool(const std::wstring& args, std::string* output = nullptr) {
  static unsigned runs = 0;
  const std::wstring base =
      L"/tmp/qv-xdotool-" + RunTag() + L"-" + std::to_wstring(++runs);
  auto windows = [](std::wstring unix) {
    std::replace(unix.begin(), unix.end(), L'/', L'\\');
    return L"Z:" + unix;
  };
  const std::wstring script = L"timeout 20 /usr/bin/xdotool " + args + L" >" + base + L".out\necho $? >" + base +
                              L".end\nmv " + base + L".end " + base + L".done\n";
  std::string utf8;
  AppendUtf8(script, utf8);
  if (!WriteFileBytes(windows(base + L".sh"), utf8)) {
    ADD_FAILURE() << "cannot write the xdotool script: " << ErrorText(GetLastError());
    return -1;
  }
  std::wstring cmd = L"Z:\\usr\\bin\\sh " + base + L".sh";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The handles Wine hands back for a Unix program may be stray values: they are left alone.
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "cannot start xdotool: " << ErrorText(GetLastError());
    return -1;
  }
  int status = -1;
  const std::wstring done = windows(base + L".done");
  for (const DWORD start = GetTickCount(); GetTickCount() - start < 25000; Sleep(20)) {
    if (GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    status = std::atoi(FileBytes(done).c_str());
    if (output) *output = FileBytes(windows(base + L".out"));
    break;
  }
  DeleteFileW(done.c_str());
  DeleteFileW(windows(base + L".out").c_str());
  DeleteFileW(windows(base + L".sh").c_str());
  if (status != 0) ADD_FAILURE() << "xdotool " << testing::PrintToString(args) << " ended with " << status;
  return status;
}
// A click at the centre of a window, or at a point in its client area.
inline void ClickAt(HWND w, POINT client) {
  ClientToScreen(w, &client);
  Xdotool(L"key shift mousemove " + std::to_wstring(client.x) + L" " + std::to_wstring(client.y) + L" click 1");
}
inline void Click(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  ClickAt(w, {r.right / 2, r.bottom / 2});
}

// Polls until pred holds; false when it did not within the time.
template <class P> bool WaitFor(P pred, DWORD timeoutMs = 10000) {
  for (DWORD start = GetTickCount(); !pred(); Sleep(20))
    if (GetTickCount() - start > timeoutMs) return false;
  return true;
}

class Launcher : public testing::Test {
protected:
  std::wstring dir, exe, ide, ideLog;
  // Where the program keeps its settings when the file beside it cannot be used; one for the
  // whole prefix, so no test may leave one behind for the next.
  std::wstring appDataIni;
  PROCESS_INFORMATION pi{};
  HWND main = nullptr;

  void RemoveAppDataIni() const {
    SetFileAttributesW(appDataIni.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(appDataIni.c_str());
    RemoveDirectoryW(appDataIni.substr(0, appDataIni.rfind(L'\\')).c_str());
  }

  void SetUp() override {
    wchar_t roaming[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming)));
    appDataIni = std::wstring(roaming) + L"\\Quorvane\\Quorvane.ini";
    RemoveAppDataIni();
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
    // The stand-in IDE inherits these through the launcher: it logs its command line, shows
    // its window at once and never outlives a test for long.
    ideLog = dir + L"ide.log";
    SetEnvironmentVariableW(L"QV_IDE_LOG", ideLog.c_str());
    SetIdeTiming(0, 20000);
    SetEnvironmentVariableW(L"QV_IDE_EXIT_CODE", nullptr);
  }

  void TearDown() override {
    if (pi.hProcess) {
      if (main && IsWindow(main)) PostMessageW(main, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
    EndStandIns();
    RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\" /f");
    DeleteFileW(exe.c_str());
    DeleteFileW(ide.c_str());
    // A test that made a file read-only may have stopped before it undid that.
    for (const wchar_t* f : {L"Quorvane.ini", L"ide.log", L"Splash.bmp"}) {
      SetFileAttributesW((dir + f).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW((dir + f).c_str());
    }
    RemoveDirectoryW((dir + L"Delphi 7").c_str());
    RemoveDirectoryW(dir.c_str());
    RemoveAppDataIni();
  }

  // Waits for the program to end; true when it did within the time.
  bool Ended(DWORD timeoutMs = 10000) {
    if (!pi.hProcess) return true;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    pi = {};
    main = nullptr;
    return true;
  }

  bool Running() const { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }

  // When the stand-in IDE shows its window, and when it ends by itself (0: when closed).
  static void SetIdeTiming(DWORD delayMs, DWORD lifetimeMs) {
    SetEnvironmentVariableW(L"QV_IDE_DELAY", std::to_wstring(delayMs).c_str());
    SetEnvironmentVariableW(L"QV_IDE_LIFETIME", std::to_wstring(lifetimeMs).c_str());
  }

  // The stand-in IDE's window, shown or not (a window of the IDE's class of another process).
  static HWND IdeWindow() {
    for (HWND w : TopLevelOfClass(L"TAppBuilder"))
      if (ProcessOf(w) != GetCurrentProcessId()) return w;
    return nullptr;
  }

  // Closes the stand-in IDEs the launcher started.
  static void EndStandIns() {
    for (HWND w; (w = IdeWindow()) != nullptr;) {
      HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, ProcessOf(w));
      PostMessageW(w, WM_CLOSE, 0, 0);
      if (!p) break;
      if (WaitForSingleObject(p, 5000) != WAIT_OBJECT_0) TerminateProcess(p, 1);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }

  // The command lines the stand-in IDE was started with, in order.
  std::vector<std::wstring> IdeCommandLines() const { return Utf8Lines(ideLog); }

  std::wstring QuotedIde() const { return L"\"" + ide + L"\""; }

  // A visible top-level window of the program's with the class, if one is open.
  HWND OwnWindow(const wchar_t* cls) const {
    for (HWND w : VisibleTopLevel())
      if (ProcessOf(w) == pi.dwProcessId && ClassOf(w) == cls) return w;
    return nullptr;
  }

  HWND Button(const std::wstring& caption) const {
    for (HWND b : Children(main, L"Button"))
      if (Text(b) == caption) return b;
    return nullptr;
  }

  // The index of the page in front: 0 NormalBoot, 1 HistoryBoot, 2 BootOptions.
  int PageIndex() const {
    const auto tabs = Children(main, L"SysTabControl32");
    return tabs.empty() ? -1 : int(SendMessageW(tabs[0], TCM_GETCURSEL, 0, 0));
  }

  // Types keys (xdotool key names) into the program's window in front, as a user would; the
  // keys are sent only once one of the program's windows is in front, so that they cannot go
  // to another program's window. A lone Shift first: Wine drops the first key of every other
  // xdotool run.
  // Keys go where the X server's input focus is, which Wine moves to a window it activates a
  // moment later, in the activating process: an IDE window shown just before a box of ours can
  // take it after the box became the foreground window. The window in front then gets the X
  // focus itself first, as a user's click on it would give it.
  void Keys(const std::wstring& keys) {
    HWND front = nullptr;
    if (!WaitFor([&] { return ProcessOf(front = GetForegroundWindow()) == pi.dwProcessId; }, 5000)) {
      ADD_FAILURE() << "keys " << testing::PrintToString(keys) << " not sent: the window in front is "
                    << testing::PrintToString(ClassOf(front)) << " " << testing::PrintToString(Text(front))
                    << " of another program";
      return;
    }
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropW(front, L"__wine_x11_whole_window"));
    std::string focus;
    Xdotool(L"getwindowfocus", &focus);
    if (xWindow && std::strtoull(focus.c_str(), nullptr, 10) != xWindow)
      Xdotool(L"windowfocus --sync " + std::to_wstring(xWindow));
    Xdotool(L"key --delay 30 shift " + keys);
    Sleep(300);
  }

  // Gives the main window the X focus once, before real keys and clicks.
  void FocusMain() {
    Xdotool(L"search --sync --onlyvisible --name \"^Delphi $\" windowfocus --sync");
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
    Sleep(300);
  }

  std::string Settings() const { return FileBytes(dir + L"Quorvane.ini"); }

  // The state a close saved, as the next start reads it.
  TFormSettings Saved() {
    TWin32TextFileSystem files;
    return LoadLikeFormCreate(exe, files);
  }

  // The user's list holds one project, selected.
  void SaveProjectSelected(const std::wstring& project) {
    TWin32TextFileSystem files;
    TFormSettings s;
    s.Actives = {L"通常起動", project};
    s.ActiveItemIndex = 1;
    s.LastUseIDE = L"Delphi7";
    SaveLikeFormDestroy(exe, files, s);
  }

  HWND ErrorBox() const { return OwnWindow(L"#32770"); }

  // The texts of a message box's labels, one a line.
  static std::wstring BoxText(HWND box) {
    std::wstring text;
    for (HWND label : Children(box, L"Static")) text += Text(label) + L"\n";
    return text;
  }

  // A visible top-level window of the program with the class, once it shows.
  HWND WaitForOwnWindow(const wchar_t* cls) {
    HWND found = nullptr;
    WaitFor([&] { return (found = OwnWindow(cls)) != nullptr; });
    return found;
  }

  // Answers the question that shows with Enter, its default button, as a user would; the
  // question, for what the caller still checks of it.
  HWND AnswerWithEnter() {
    HWND question = WaitForOwnWindow(L"TMessageForm");
    if (!question) {
      ADD_FAILURE() << "no question came";
      return nullptr;
    }
    Sleep(300);
    Keys(L"Return");
    return question;
  }

  // The projects in progress: the list that starts with the normal start (the children's
  // order follows the pages' stacking, which changes with the page in front).
  HWND ActiveList() const {
    for (HWND list : Children(main, L"ListBox")) {
      const auto items = Items(list, LB_GETCOUNT, LB_GETTEXT);
      if (!items.empty() && items[0] == L"通常起動") return list;
    }
    return nullptr;
  }
  std::vector<std::wstring> Actives() const { return Items(ActiveList(), LB_GETCOUNT, LB_GETTEXT); }
  LRESULT Selected() const { return SendMessageW(ActiveList(), LB_GETCURSEL, 0, 0); }

  // The version box, and the version selected in it (read by index: a drop-down list answers
  // no WM_GETTEXT from another process).
  HWND VersionBox() const {
    const auto boxes = Children(main, L"ComboBox");
    return boxes.empty() ? nullptr : boxes[0];
  }
  std::wstring Version() const {
    wchar_t text[128] = {};
    const LRESULT i = SendMessageW(VersionBox(), CB_GETCURSEL, 0, 0);
    if (i >= 0) SendMessageW(VersionBox(), CB_GETLBTEXT, i, LPARAM(text));
    return text;
  }
  // The history list: the one list that does not start with the normal start.
  std::vector<std::wstring> History() const {
    for (HWND list : Children(main, L"ListBox")) {
      const auto items = Items(list, LB_GETCOUNT, LB_GETTEXT);
      if (items.empty() || items[0] != L"通常起動") return items;
    }
    return {};
  }
  // Starts the program with the given arguments.
  void Spawn(const std::wstring& args) {
    main = nullptr;
    std::wstring cmd = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
  }
  // The settings a close would have saved: the projects in progress, the selected one, the
  // version used last and each project's version.
  void SaveState(const std::vector<std::wstring>& actives, int selected, const std::wstring& lastUse,
                 const std::map<std::wstring, std::wstring>& versions = {}, bool hm = false) {
    TWin32TextFileSystem files;
    TFormSettings s;
    s.Actives = actives;
    s.ActiveItemIndex = selected;
    s.LastUseIDE = lastUse;
    s.Versions = versions;
    s.ShowHeapMemory = hm;
    SaveLikeFormDestroy(exe, files, s);
  }
  // A click on a row of the projects in progress.
  void ClickRow(int index) {
    const int height = int(SendMessageW(ActiveList(), LB_GETITEMHEIGHT, 0, 0));
    ClickAt(ActiveList(), {60, index * height + height / 2});
  }
  // Whether the main window showed at any moment before the program ended.
  bool MainEverVisibleUntilEnd(DWORD timeoutMs = 15000) {
    bool seen = false;
    WaitFor(
        [&] {
          for (HWND w : TopLevelOfClass(L"TQuorvane")) seen = seen || IsWindowVisible(w);
          return !Running();
        },
        timeoutMs);
    return seen;
  }
  // Waits for the program's main window to show.
  void WaitForMain() {
    for (int i = 0; i < 1000 && !(main && IsWindowVisible(main)); ++i, Sleep(10))
      main = FindWindowW(L"TQuorvane", nullptr);
    ASSERT_TRUE(main && IsWindowVisible(main));
  }
  // Starts the program with the given arguments and waits for its window.
  void Start(const std::wstring& args) {
    ASSERT_NO_FATAL_FAILURE(Spawn(args));
    WaitForMain();
  }
};
