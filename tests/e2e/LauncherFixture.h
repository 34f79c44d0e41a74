#pragma once
// The real program, as the user starts it: a copy of Quorvane.exe in a folder whose name has
// a space, the stand-in IDE beside it, the IDE's registry keys written by reg.exe, the window
// read from outside through the messages any other program may send it, and real keys and
// clicks through xdotool on the test display.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {
inline std::wstring WindowsPath(const char* unixPath) {
  std::wstring p = L"Z:";
  for (const char* c = unixPath; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

// Runs a command line and waits for it; its exit code.
inline DWORD RunCommand(std::wstring cmd) {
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

inline std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

inline std::vector<HWND> Children(HWND parent, const wchar_t* cls) {
  std::pair<const wchar_t*, std::vector<HWND>> found{cls, {}};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        auto* f = reinterpret_cast<std::pair<const wchar_t*, std::vector<HWND>>*>(p);
        if (_wcsicmp(ClassOf(w).c_str(), f->first) == 0) f->second.push_back(w);
        return TRUE;
      },
      LPARAM(&found));
  return found.second;
}

inline HWND ChildByText(HWND parent, const wchar_t* cls, const std::wstring& text) {
  for (HWND w : Children(parent, cls))
    if (Text(w) == text) return w;
  return nullptr;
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

// The top-level windows of one class, or of every class with cls null.
inline std::vector<HWND> TopLevel(const wchar_t* cls, bool visibleOnly) {
  struct TFind {
    const wchar_t* cls;
    bool visibleOnly;
    std::vector<HWND> found;
  } find{cls, visibleOnly, {}};
  EnumWindows(
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        auto* f = reinterpret_cast<TFind*>(p);
        if ((!f->visibleOnly || IsWindowVisible(w)) && (!f->cls || ClassOf(w) == f->cls)) f->found.push_back(w);
        return TRUE;
      },
      LPARAM(&find));
  return find.found;
}

inline std::vector<HWND> VisibleTopLevel() { return TopLevel(nullptr, true); }

inline DWORD ProcessOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

// Waits, without handling messages, until pred holds or the time is up; whether it held.
inline bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs = 10000) {
  for (DWORD start = GetTickCount();; Sleep(10)) {
    if (pred()) return true;
    if (GetTickCount() - start > timeoutMs) return pred();
  }
}

// Starts xdotool (a Unix program: Wine gives us no handle to wait on, so callers wait for the
// effect instead).
inline bool Xdotool(const std::wstring& args) {
  std::wstring cmd = L"Z:\\usr\\bin\\xdotool " + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  return true;
}

// Windows bitmap file of the given size, 24 bits per pixel, in one colour.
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

class Launcher : public testing::Test {
protected:
  std::wstring dir, exe, ide, ideLog;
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
    ideLog = dir + L"ide.log";
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_QUORVANE_EXE).c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_STANDIN_EXE).c_str(), ide.c_str(), FALSE));
    RunCommand(L"reg.exe delete \"HKCU\\Software\\Borland\\Delphi\" /f");
    // The stand-in IDE inherits these through the launcher: it logs its command line, shows
    // its window at once and never outlives a test for long.
    SetEnvironmentVariableW(L"QV_IDE_LOG", ideLog.c_str());
    SetIdeTiming(0, 20000);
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
    for (const wchar_t* f : {L"Quorvane.exe", L"Delphi 7\\delphi32.exe", L"Quorvane.ini", L"ide.log", L"Splash.bmp"})
      DeleteFileW((dir + f).c_str());
    RemoveDirectoryW((dir + L"Delphi 7").c_str());
    RemoveDirectoryW(dir.c_str());
  }

  // When the stand-in IDE shows its window, and when it ends by itself (0: when closed).
  static void SetIdeTiming(DWORD delayMs, DWORD lifetimeMs) {
    SetEnvironmentVariableW(L"QV_IDE_DELAY", std::to_wstring(delayMs).c_str());
    SetEnvironmentVariableW(L"QV_IDE_LIFETIME", std::to_wstring(lifetimeMs).c_str());
  }

  // Closes the stand-in IDEs the launcher started (every window of the IDE's class made by
  // another process than this one).
  void EndStandIns() {
    for (HWND w : TopLevel(L"TAppBuilder", false)) {
      const DWORD pid = ProcessOf(w);
      if (pid == GetCurrentProcessId()) continue;
      HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
      PostMessageW(w, WM_CLOSE, 0, 0);
      if (p) {
        if (WaitForSingleObject(p, 5000) != WAIT_OBJECT_0) TerminateProcess(p, 1);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
      }
    }
  }

  // Starts the program with the given arguments and waits for its window.
  void Start(const std::wstring& args) {
    std::wstring cmd = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
    ASSERT_TRUE(WaitFor([&] {
      main = FindWindowW(L"TQuorvane", nullptr);
      return main && IsWindowVisible(main);
    }));
  }

  bool Running() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
  bool Ended(DWORD timeoutMs = 15000) const { return WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0; }

  // Types keys (xdotool key names) into the main window as a user would. The first call
  // gives it the X focus; a lone Shift in front takes the key press Wine drops from every
  // other xdotool run, and nothing here reacts to it.
  void Keys(const std::wstring& keys) {
    if (!focused_) {
      ASSERT_TRUE(Xdotool(L"search --sync --onlyvisible --name \"^Delphi $\" windowfocus --sync"));
      ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
      Sleep(300);
      focused_ = true;
    }
    ASSERT_TRUE(Xdotool(L"key --delay 30 shift " + keys));
  }

  // For keys after a window of ours has closed: the main window may not have the X focus back.
  void Refocus() { focused_ = false; }

  // A click with the mouse in the middle of a window.
  static void Click(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    ASSERT_TRUE(Xdotool(L"mousemove " + std::to_wstring((r.left + r.right) / 2) + L" " +
                        std::to_wstring((r.top + r.bottom) / 2) + L" click 1"));
  }

  HWND Button(const std::wstring& caption) const { return ChildByText(main, L"Button", caption); }

  // The index of the page in front: 0 NormalBoot, 1 HistoryBoot, 2 BootOptions.
  int PageIndex() const {
    const auto tabs = Children(main, L"SysTabControl32");
    return tabs.empty() ? -1 : int(SendMessageW(tabs[0], TCM_GETCURSEL, 0, 0));
  }

  // The command lines the stand-in IDE was started with, in order.
  std::vector<std::wstring> IdeCommandLines() const {
    std::vector<std::wstring> lines;
    HANDLE f = CreateFileW(ideLog.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return lines;
    std::string utf8(GetFileSize(f, nullptr), '\0');
    DWORD got = 0;
    ReadFile(f, utf8.data(), DWORD(utf8.size()), &got, nullptr);
    CloseHandle(f);
    utf8.resize(got);
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), int(text.size())));
    for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  std::wstring QuotedIde() const { return L"\"" + ide + L"\""; }

  // A visible message box of the launcher's, if one is open.
  HWND ErrorBox() const {
    for (HWND w : TopLevel(L"#32770", true))
      if (ProcessOf(w) == pi.dwProcessId) return w;
    return nullptr;
  }

  // The texts of a message box's labels, one a line.
  static std::wstring BoxText(HWND box) {
    std::wstring text;
    for (HWND s : Children(box, L"Static")) text += Text(s) + L"\n";
    return text;
  }

private:
  bool focused_ = false;
};
} // namespace e2e
