// A program for the runner's tests: it records how it was started and ends by itself.
//   QV_SLEEPER_LOG       file that receives, in UTF-8, the command line, then
//                        "flags=<hex> show=<n>" from its start-up information, then "end"
//   QV_SLEEPER_LIFETIME  milliseconds from the creation of the process to its end (default 0)
//   QV_SLEEPER_PUMP      when set, it waits in a message loop, so that it turns input idle
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::wstring Env(const wchar_t* name) {
  wchar_t buf[1024];
  DWORD n = GetEnvironmentVariableW(name, buf, 1024);
  return (n > 0 && n < 1024) ? std::wstring(buf, n) : std::wstring();
}

void Log(const std::wstring& line) {
  const std::wstring path = Env(L"QV_SLEEPER_LOG");
  if (path.empty()) return;
  const std::wstring text = line + L"\n";
  int len = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(len, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), len, nullptr, nullptr);
  HANDLE f = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, utf8.data(), DWORD(utf8.size()), &written, nullptr);
  CloseHandle(f);
}

// What is left of the lifetime, counted from the creation of the process, so that a slow
// start does not lengthen it.
DWORD RemainingMillis() {
  const DWORD lifetime = DWORD(wcstoul(Env(L"QV_SLEEPER_LIFETIME").c_str(), nullptr, 10));
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  const ULONGLONG passed = (ticks(now) - ticks(created)) / 10000;
  return passed >= lifetime ? 0 : DWORD(lifetime - passed);
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Log(GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  wchar_t flags[64];
  swprintf(flags, 64, L"flags=%lx show=%u", startup.dwFlags, unsigned(startup.wShowWindow));
  Log(flags);

  const DWORD remaining = RemainingMillis();
  if (Env(L"QV_SLEEPER_PUMP").empty()) {
    Sleep(remaining);
  } else {
    SetTimer(nullptr, 0, remaining ? remaining : 1, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) DispatchMessageW(&msg);
  }
  Log(L"end");
  return 0;
}
