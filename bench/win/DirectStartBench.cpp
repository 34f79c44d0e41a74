// The direct start against the window: in one run, alternating, `Quorvane.exe PROJECT` from its
// start to the IDE's process existing (its creation time), against `Quorvane.exe` from its
// start to its window being visible. With the stand-in IDE as the IDE's program.
//   DirectStartBench [runs]   (default 8 of each)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::wstring WindowsPath(const char* unixPath) {
  std::wstring p = L"Z:";
  for (const char* c = unixPath; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

LONGLONG Ticks(const FILETIME& t) { return (LONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

FILETIME Now() {
  FILETIME t;
  GetSystemTimeAsFileTime(&t);
  return t;
}

template <class P> bool WaitFor(P pred, DWORD timeoutMs) {
  for (DWORD start = GetTickCount();; Sleep(1)) {
    if (pred()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
  }
}

// The creation time of the process that made the first window of the class, once one exists:
// the stand-in IDE makes its window first thing, and a window is found far more cheaply than a
// process, so the polling takes little from the launcher it measures.
bool ProcessCreated(const wchar_t* windowClass, FILETIME& created) {
  HWND w = FindWindowW(windowClass, nullptr);
  DWORD pid = 0;
  if (!w || !GetWindowThreadProcessId(w, &pid)) return false;
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!p) return false;
  FILETIME exit, kernel, user;
  const bool found = GetProcessTimes(p, &created, &exit, &kernel, &user) != 0;
  CloseHandle(p);
  return found;
}

void CloseWindowsOf(const wchar_t* cls) {
  for (HWND w; (w = FindWindowW(cls, nullptr)) != nullptr;) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    PostMessageW(w, WM_CLOSE, 0, 0);
    if (!p) break;
    if (WaitForSingleObject(p, 5000) != WAIT_OBJECT_0) TerminateProcess(p, 1);
    CloseHandle(p);
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class TBench {
public:
  TBench() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"Quorvane direct bench\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    CreateDirectoryW((dir_ + L"Delphi 7").c_str(), nullptr);
    exe_ = dir_ + L"Quorvane.exe";
    ide_ = dir_ + L"Delphi 7\\delphi32.exe";
    project_ = dir_ + L"新しい Project.dpr";
    HANDLE f = CreateFileW(project_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    ok_ = CopyFileW(WindowsPath(QV_QUORVANE_EXE).c_str(), exe_.c_str(), FALSE) &&
          CopyFileW(WindowsPath(QV_STANDIN_EXE).c_str(), ide_.c_str(), FALSE) &&
          RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\Delphi7", L"App", REG_SZ, ide_.c_str(),
                          DWORD((ide_.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    SetEnvironmentVariableW(L"QV_IDE_DELAY", L"0");
    SetEnvironmentVariableW(L"QV_IDE_LIFETIME", L"20000");
  }
  ~TBench() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\Delphi7");
    for (const wchar_t* f : {L"Quorvane.exe", L"Quorvane.ini", L"Delphi 7\\delphi32.exe", L"新しい Project.dpr"})
      DeleteFileW((dir_ + f).c_str());
    RemoveDirectoryW((dir_ + L"Delphi 7").c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  bool Ok() const { return ok_; }

  // Milliseconds from the start of `Quorvane.exe PROJECT` to the IDE's process creation.
  double DirectStart() {
    const FILETIME start = Now();
    PROCESS_INFORMATION pi{};
    if (!Spawn(L"\"" + project_ + L"\"", pi)) return -1;
    FILETIME created{};
    const bool seen = WaitFor([&] { return ProcessCreated(L"TAppBuilder", created); }, 20000);
    WaitForSingleObject(pi.hProcess, 20000);
    End(pi);
    CloseWindowsOf(L"TAppBuilder");
    return seen ? double(Ticks(created) - Ticks(start)) / 10000.0 : -1;
  }

  // Milliseconds from the start of `Quorvane.exe` to its window being visible.
  double Window() {
    const FILETIME start = Now();
    PROCESS_INFORMATION pi{};
    if (!Spawn(L"", pi)) return -1;
    HWND w = nullptr;
    const bool seen =
        WaitFor([&] { return (w = FindWindowW(L"TQuorvane", nullptr)) != nullptr && IsWindowVisible(w); }, 20000);
    const FILETIME shown = Now();
    if (w) PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    End(pi);
    return seen ? double(Ticks(shown) - Ticks(start)) / 10000.0 : -1;
  }

private:
  bool Spawn(const std::wstring& args, PROCESS_INFORMATION& pi) {
    std::wstring cmd = L"\"" + exe_ + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir_.c_str(), &si, &pi) != 0;
  }
  static void End(PROCESS_INFORMATION& pi) {
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  std::wstring dir_, exe_, ide_, project_;
  bool ok_ = false;
};
} // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 8;
  TBench bench;
  if (!bench.Ok()) {
    std::fprintf(stderr, "DirectStartBench: could not set up the launcher and the stand-in IDE\n");
    return 1;
  }
  // One of each first, unmeasured: the first start of a program under Wine loads its DLLs.
  bench.Window();
  bench.DirectStart();
  std::vector<double> direct, window;
  for (int i = 0; i < runs; ++i) {
    direct.push_back(bench.DirectStart());
    window.push_back(bench.Window());
  }
  if (std::count(direct.begin(), direct.end(), -1.0) || std::count(window.begin(), window.end(), -1.0)) {
    std::fprintf(stderr, "DirectStartBench: a run did not reach its end\n");
    return 1;
  }
  const double d = Median(direct), w = Median(window);
  std::printf("runs: %d of each, alternating\n", runs);
  std::printf("Quorvane.exe PROJECT to the IDE's process: median %.1f ms (min %.1f, max %.1f)\n", d,
              *std::min_element(direct.begin(), direct.end()), *std::max_element(direct.begin(), direct.end()));
  std::printf("Quorvane.exe to its visible window:       median %.1f ms (min %.1f, max %.1f)\n", w,
              *std::min_element(window.begin(), window.end()), *std::max_element(window.begin(), window.end()));
  std::printf("ratio direct / window: %.2f\n", d / w);
  return 0;
}
