// A stand-in for the IDE: a top-level window of the IDE's main window class "TAppBuilder"
// that becomes visible after a delay, as the real IDE's does once it is ready.
//   QV_IDE_LOG       file that receives the full command line (UTF-8, one line appended)
//   QV_IDE_DELAY     milliseconds before the window shows (default 1500); "never": it stays
//                    hidden, as an IDE that hangs while it loads
//   QV_IDE_LIFETIME  milliseconds until the program ends by itself (default: until closed)
//   QV_IDE_EXIT_CODE the code it ends with (default 0)
//   QV_IDE_SPLASH    "1": a splash window of its own shows at once, until the main window does
//   QV_IDE_HOLD_STARTER "1": the program that started it is held still until its window
//                    exists, so that the window certainly comes before anything the starter
//                    makes next
#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <string>

namespace {
const UINT_PTR ShowTimer = 1, EndTimer = 2;

std::wstring Env(const wchar_t* name) {
  wchar_t buf[1024];
  DWORD n = GetEnvironmentVariableW(name, buf, 1024);
  return (n > 0 && n < 1024) ? std::wstring(buf, n) : std::wstring();
}

void LogCommandLine() {
  const std::wstring path = Env(L"QV_IDE_LOG");
  if (path.empty()) return;
  const wchar_t* cmd = GetCommandLineW();
  int len = WideCharToMultiByte(CP_UTF8, 0, cmd, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(len > 0 ? len - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, cmd, -1, utf8.data(), len, nullptr, nullptr);
  utf8 += "\n";
  HANDLE f = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, utf8.data(), DWORD(utf8.size()), &written, nullptr);
  CloseHandle(f);
}

// What a screenshot of the stand-in shows: whose window it is and what it was asked to open.
void Paint(HWND wnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  RECT r;
  GetClientRect(wnd, &r);
  FillRect(dc, &r, HBRUSH(COLOR_APPWORKSPACE + 1));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  InflateRect(&r, -12, -10);
  std::wstring text = L"Delphi (stand-in)\n";
  text += GetCommandLineW();
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(wnd, &ps);
}

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case WM_PAINT:
    Paint(wnd);
    return 0;
  case WM_TIMER:
    KillTimer(wnd, wp);
    if (wp == ShowTimer) {
      if (HWND splash = FindWindowW(L"TStandInSplash", nullptr)) DestroyWindow(splash);
      ShowWindow(wnd, SW_SHOWNORMAL);
    } else
      DestroyWindow(wnd);
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

// Suspends (or resumes) every thread of the process that started this one.
void HoldStarter(bool hold) {
  const DWORD self = GetCurrentProcessId();
  DWORD starter = 0;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W p{};
  p.dwSize = sizeof p;
  for (BOOL more = Process32FirstW(snap, &p); more; more = Process32NextW(snap, &p))
    if (p.th32ProcessID == self) starter = p.th32ParentProcessID;
  THREADENTRY32 t{};
  t.dwSize = sizeof t;
  for (BOOL more = Thread32First(snap, &t); starter && more; more = Thread32Next(snap, &t)) {
    if (t.th32OwnerProcessID != starter) continue;
    if (HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, t.th32ThreadID)) {
      if (hold)
        SuspendThread(thread);
      else
        ResumeThread(thread);
      CloseHandle(thread);
    }
  }
  CloseHandle(snap);
}

UINT EnvMillis(const wchar_t* name, UINT fallback) {
  const std::wstring v = Env(name);
  return v.empty() ? fallback : UINT(wcstoul(v.c_str(), nullptr, 10));
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const bool holdStarter = Env(L"QV_IDE_HOLD_STARTER") == L"1";
  if (holdStarter) HoldStarter(true);
  LogCommandLine();
  WNDCLASSW wc{};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = L"TAppBuilder";
  RegisterClassW(&wc);
  HWND wnd = CreateWindowExW(0, L"TAppBuilder", L"Delphi (stand-in)", WS_OVERLAPPEDWINDOW, 40, 40, 640, 120, nullptr,
                             nullptr, instance, nullptr);
  if (holdStarter) HoldStarter(false);
  if (Env(L"QV_IDE_SPLASH") == L"1") {
    WNDCLASSW sc{};
    sc.lpfnWndProc = DefWindowProcW;
    sc.hInstance = instance;
    sc.hbrBackground = HBRUSH(COLOR_HIGHLIGHT + 1);
    sc.lpszClassName = L"TStandInSplash";
    RegisterClassW(&sc);
    CreateWindowExW(WS_EX_TOOLWINDOW, L"TStandInSplash", L"", WS_POPUP | WS_VISIBLE, 200, 200, 300, 150, nullptr,
                    nullptr, instance, nullptr);
  }
  if (Env(L"QV_IDE_DELAY") != L"never") SetTimer(wnd, ShowTimer, EnvMillis(L"QV_IDE_DELAY", 1500), nullptr);
  if (UINT life = EnvMillis(L"QV_IDE_LIFETIME", 0)) SetTimer(wnd, EndTimer, life, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // An IDE that refuses to start ends with a code of its own.
  return int(EnvMillis(L"QV_IDE_EXIT_CODE", 0));
}
