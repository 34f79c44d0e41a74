#pragma once
// Helpers for tests that drive real windows: pumping our message loop until something shows,
// and real keyboard and mouse input through xdotool on the test display.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "Application.h"

// Handles messages until pred holds or the time runs out; true when it held.
inline bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Application().HandleMessage(msg);
    if (pred()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
}

inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

// Starts xdotool (a Unix program: Wine gives us no handle to wait on, so callers wait for
// the effect instead). Returns false when it could not be started. The handles Wine hands
// back for a Unix program are left alone: they may be stray values that name handles of our
// own, such as standard output. A run that waits (--sync) for a window gone meanwhile would
// outlive the test and hold ctest's output open: each run ends after 20 seconds at most.
inline bool Xdotool(const std::wstring& args) {
  std::wstring cmd = L"Z:\\usr\\bin\\timeout 20 /usr/bin/xdotool " + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
}

// Gives the X focus to the top-level window with this exact caption. Focusing a window that
// has the focus already makes the X server take it away and give it back, and keys typed
// meanwhile get lost; so focus once, then type.
inline bool FocusWindow(const std::wstring& caption, HWND wnd) {
  if (!Xdotool(L"search --sync --onlyvisible --name \"^" + caption + L"$\" windowfocus --sync")) return false;
  return PumpUntil([wnd] { return GetForegroundWindow() == wnd; }) && (PumpFor(300), true);
}

// Types keys (xdotool key names, e.g. "alt+h Return") into the window that has the X focus.
// Wine drops the first key press of every other xdotool run; a lone Shift in front takes
// that loss, and no control here reacts to it.
inline bool SendKeys(const std::wstring& keys) { return Xdotool(L"key --delay 30 shift " + keys); }

// The pointer a control shows when the mouse moves over it.
inline HCURSOR PointerOver(HWND control) {
  SendMessageW(control, WM_SETCURSOR, WPARAM(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

// The application's error box as a user meets it, from a thread of its own while the box
// holds the program: waits for the box captioned title, returns its message and presses OK.
// Empty when no box came.
inline std::wstring CloseErrorBox(const std::wstring& title, DWORD timeoutMs = 10000) {
  HWND box = nullptr;
  for (const DWORD start = GetTickCount(); !(box && IsWindowVisible(box)); Sleep(10)) {
    if (GetTickCount() - start > timeoutMs) return L"";
    box = FindWindowW(L"#32770", title.c_str());
  }
  std::wstring message;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    if (lstrcmpiW(cls, L"Static") != 0 || (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    std::wstring text(size_t(GetWindowTextLengthW(c)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(c, text.data(), int(text.size()))));
    message += text;
  }
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  // Gone before the next look, or a caller waiting for the next box would find this one again.
  for (const DWORD start = GetTickCount(); IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < timeoutMs;)
    Sleep(10);
  return message;
}

// A window's client area as the screen shows it, freshly painted, row by row.
inline std::vector<COLORREF> Pixels(HWND w) {
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT r;
  GetClientRect(w, &r);
  std::vector<COLORREF> px;
  HDC dc = GetDC(w);
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) px.push_back(GetPixel(dc, x, y));
  ReleaseDC(w, dc);
  return px;
}

// Pixels of a design at 96 pixels per inch on this screen, at the density the system reports.
inline int DesignToScreen(int designPixels) {
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return MulDiv(designPixels, ppi, 96);
}

// A drop as the shell hands it over: a DROPFILES block with the wide paths, each ended by a
// zero, the list by one more. The receiver finishes it.
inline HDROP ShellDrop(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& p : paths) list += p + L'\0';
  list += L'\0';
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(header + 1, list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return HDROP(memory);
}
