// Quorvane's main window written as plain Win32 calls: the yardstick its start-up and memory
// are held against. Built like Quorvane.exe (statically linked, the same flags, and the same
// resources, manifest included: common controls 6, the same DPI awareness), it shows the same
// controls at the same places and sizes, scaled the same way, with the same captions, font,
// styles, title picture, icon, row pictures and list contents as the window opened with an
// empty settings file, the first page in front and the page control focused.
//
// What it does beside the window, because Quorvane has to as well: reads the settings file
// beside it (FlatWindow.ini) whole, without reading anything from it; lists the IDE's versions
// from the registry into the version box and the first one's closed projects (their values as
// they are) into the history;
// draws the boot sound's button picture from the common controls' standard images; and turns
// the pages when a tab is clicked.
//
// What it leaves out, because it does not decide how soon the window shows: the settings
// file's meaning, the invisible window that holds the taskbar entry, the single-instance lock
// and its listener, the search for a substitute Japanese face (the name is given to the system
// as it is), the tests of the projects' files, the anchors when the window grows, the keyboard
// (Tab, Enter, Esc, accelerators), every handler of a button or a list, and any saving at the end.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ResourceIds.h"

namespace {
// The same design as Quorvane's, in pixels at 96 per inch.
constexpr int ClientWidth = 423, ClientHeight = 324;
constexpr int RowHeight = 16, RowTextLeft = 16 + 2;
constexpr COLORREF NormalBootColor = 0xE0F8FF;
const wchar_t* const NormalBootItem = L"通常起動";

HWND pages[3];
HIMAGELIST rowImages;
HBITMAP banner;

LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
  case WM_NOTIFY:
    if (reinterpret_cast<NMHDR*>(lp)->code == TCN_SELCHANGE) {
      const int shown = int(SendMessageW(reinterpret_cast<NMHDR*>(lp)->hwndFrom, TCM_GETCURSEL, 0, 0));
      for (int i = 0; i < 3; ++i) ShowWindow(pages[i], i == shown ? SW_SHOW : SW_HIDE);
    }
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// A page draws the rows of its project list: the picture, the file name, then its folder.
LRESULT CALLBACK PageProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_DRAWITEM) return DefWindowProcW(w, m, wp, lp);
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
  HDC dc = item->hDC;
  RECT r = item->rcItem;
  if (int(item->itemID) >= 0) {
    wchar_t text[MAX_PATH * 2] = L"";
    SendMessageW(item->hwndItem, LB_GETTEXT, item->itemID, LPARAM(text));
    const bool normal = lstrcmpW(text, NormalBootItem) == 0, selected = item->itemState & ODS_SELECTED;
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normal ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : normal ? NormalBootColor : GetSysColor(COLOR_WINDOW));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    if (selected) DrawFocusRect(dc, &r);
    const wchar_t* name = text;
    for (const wchar_t* c = text; *c; ++c)
      if (*c == L'\\') name = c + 1;
    const wchar_t* dot = nullptr;
    for (const wchar_t* c = name; *c; ++c)
      if (*c == L'.') dot = c;
    const bool dpr = dot && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, dot, -1, L".dpr", -1) == CSTR_EQUAL;
    ImageList_Draw(rowImages, (dpr || normal) ? 0 : 1, dc, r.left, r.top, ILD_TRANSPARENT);
    r.left += RowTextLeft;
    DrawTextW(dc, name, -1, &r, DT_VCENTER | DT_NOPREFIX);
    if (!normal) {
      SIZE size{};
      GetTextExtentPoint32W(dc, name, lstrlenW(name), &size);
      r.left += size.cx;
      wchar_t folder[MAX_PATH * 2 + 2] = L"(";
      lstrcpynW(folder + 1, text, int(name - text));
      lstrcatW(folder, L")");
      DrawTextW(dc, folder, -1, &r, DT_PATH_ELLIPSIS | DT_VCENTER | DT_NOPREFIX);
    }
  }
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &item->rcItem);
  return TRUE;
}

// A window of ours that only paints: its background is its painting's (no erase for the
// pictures), the rest is the system's.
template <void (*Paint)(HDC, RECT), bool Erases> LRESULT CALLBACK PaintedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ERASEBKGND && !Erases) return 1;
  if (m != WM_PAINT) return DefWindowProcW(w, m, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  RECT r;
  GetClientRect(w, &r);
  Paint(dc, r);
  EndPaint(w, &ps);
  return 0;
}

// The title's frame: a lowered bevel two pixels wide.
void PaintPanel(HDC dc, RECT r) {
  for (int i = 0; i < 2; ++i) {
    RECT top{r.left, r.top, r.right - 1, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &top, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &left, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    FillRect(dc, &right, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    InflateRect(&r, -1, -1);
  }
}

// The title picture, stretched to its window.
void PaintImage(HDC dc, RECT r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (!banner) return;
  BITMAP info{};
  GetObjectW(banner, sizeof info, &info);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, banner);
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The boot sound's button: a push button's face with the picture in its middle.
HICON openPicture;
void PaintSpeedButton(HDC dc, RECT r) {
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  if (openPicture) DrawIconEx(dc, (r.right - 16) / 2, (r.bottom - 16) / 2, openPicture, 16, 16, 0, nullptr, DI_NORMAL);
}

// The group box paints only its frame: the inside is cleared, or the page behind shows through.
WNDPROC groupBoxProc;
LRESULT CALLBACK GroupProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(w, &r);
    FillRect(HDC(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  return CallWindowProcW(groupBoxProc, w, m, wp, lp);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);

  // The settings file beside the program, read and left alone.
  wchar_t ini[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, ini, MAX_PATH);
  if (length > 4 && length < MAX_PATH) {
    lstrcpyW(ini + length - 4, L".ini");
    HANDLE file = CreateFileW(ini, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      LARGE_INTEGER size{};
      if (GetFileSizeEx(file, &size) && size.QuadPart < (1 << 24)) {
        void* bytes = HeapAlloc(GetProcessHeap(), 0, SIZE_T(size.QuadPart) + 1);
        DWORD read = 0;
        if (bytes) ReadFile(file, bytes, DWORD(size.QuadPart), &read, nullptr);
        HeapFree(GetProcessHeap(), 0, bytes);
      }
      CloseHandle(file);
    }
  }

  HDC screen = GetDC(nullptr);
  const int ppi = GetDeviceCaps(screen, LOGPIXELSY) > 0 ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  ReleaseDC(nullptr, screen);
  const auto s = [ppi](int designPixels) { return MulDiv(designPixels, ppi, 96); };
  HFONT font = CreateFontW(s(-12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                           L"ＭＳ Ｐゴシック");

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainProc;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.lpszClassName = L"TFlatWindow";
  RegisterClassExW(&wc);
  wc.style = 0;
  wc.hIcon = nullptr;
  wc.lpfnWndProc = PageProc;
  wc.lpszClassName = L"TFlatPage";
  RegisterClassExW(&wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = PaintedProc<PaintPanel, true>;
  wc.lpszClassName = L"TFlatPanel";
  RegisterClassExW(&wc);
  wc.lpfnWndProc = PaintedProc<PaintSpeedButton, false>;
  wc.lpszClassName = L"TFlatSpeedButton";
  RegisterClassExW(&wc);
  wc.hbrBackground = nullptr;
  wc.lpfnWndProc = PaintedProc<PaintImage, false>;
  wc.lpszClassName = L"TFlatImage";
  RegisterClassExW(&wc);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, s(ClientWidth), s(ClientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  HWND main = CreateWindowExW(WS_EX_CONTROLPARENT, L"TFlatWindow", L"Delphi ", style,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2 > 0 ? (GetSystemMetrics(SM_CXSCREEN) - width) / 2 : 0,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2 > 0 ? (GetSystemMetrics(SM_CYSCREEN) - height) / 2 : 0,
                              width, height, nullptr, nullptr, instance, nullptr);
  // Every control: a child window at its design place, in the window's font.
  const auto make = [&](HWND parent, const wchar_t* cls, const wchar_t* text, DWORD ctlStyle, DWORD exStyle, int x,
                        int y, int w, int h, bool scaled = true) {
    if (scaled) {
      x = s(x);
      y = s(y);
      w = s(w);
      h = s(h);
    }
    HWND c = CreateWindowExW(exStyle, cls, text, ctlStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, x, y, w, h, parent,
                             nullptr, instance, nullptr);
    SendMessageW(c, WM_SETFONT, WPARAM(font), TRUE);
    return c;
  };
  // A label is as wide and high as its text.
  const auto makeLabel = [&](HWND parent, const wchar_t* text, int x, int y, int w, int h) {
    HWND c = make(parent, L"STATIC", text, SS_LEFTNOWORDWRAP, 0, x, y, w, h);
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{};
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    SetWindowPos(c, nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const DWORD push = WS_TABSTOP | BS_PUSHBUTTON, check = WS_TABSTOP | BS_AUTOCHECKBOX;
  const DWORD list = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

  makeLabel(main, L"使用する&IDE", 4, 301, 64, 12);
  HWND panel = make(main, L"TFlatPanel", L"", 0, WS_EX_CONTROLPARENT, 8, 8, 403, 93);
  banner = HBITMAP(LoadImageW(instance, MAKEINTRESOURCEW(IDB_TITLEBANNER), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  make(panel, L"TFlatImage", L"", 0, 0, 2, 2, 399, 89);
  HWND tabs = make(main, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, 107, 423, 184);
  const wchar_t* const captions[] = {L"通常起動(&B)", L"最近開いたプロジェクト(&H)", L"その他の起動オプション(&O)"};
  for (int i = 0; i < 3; ++i) {
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<wchar_t*>(captions[i]);
    SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(i), LPARAM(&tab));
    pages[i] = make(tabs, L"TFlatPage", captions[i], WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 4, 24, 415, 157);
    if (i > 0) ShowWindow(pages[i], SW_HIDE);
  }

  // The projects in progress: the normal start alone, selected.
  makeLabel(pages[0], L"現在進行中のプロジェクト(&P)", 8, 8, 146, 12);
  EnableWindow(make(pages[0], L"BUTTON", L"削除(&D)", push, 0, 275, 3, 75, 25), FALSE);
  HWND actives = make(pages[0], L"LISTBOX", L"", list, WS_EX_CLIENTEDGE, 0, 32, 415, 125);
  SendMessageW(actives, LB_SETITEMHEIGHT, 0, s(RowHeight));
  SendMessageW(actives, LB_ADDSTRING, 0, LPARAM(NormalBootItem));
  SendMessageW(actives, LB_SETCURSEL, 0, 0);
  EnableWindow(make(pages[0], L"BUTTON", L"▲", push, 0, 360, 4, 18, 16), FALSE);
  EnableWindow(make(pages[0], L"BUTTON", L"▼", push, 0, 383, 12, 18, 16), FALSE);
  make(pages[0], L"BUTTON", L"追加(&A)", push, 0, 194, 3, 75, 25);

  make(pages[1], L"BUTTON", L"りれきをすべてクリア(&C)", push, 0, 4, 3, 158, 25);
  make(pages[1], L"BUTTON", L"現在進行中に追加(&A)", push, 0, 268, 3, 134, 25);
  HWND history = make(pages[1], L"LISTBOX", L"", list, WS_EX_CLIENTEDGE, 0, 32, 415, 125);
  SendMessageW(history, LB_SETITEMHEIGHT, 0, s(RowHeight));

  makeLabel(pages[2], L"起動時サウンド(&T)", 4, 111, 92, 12);
  make(pages[2], L"BUTTON", L"新規プロジェクトを作成しない(-&NP)", check, 0, 0, 23, 203, 17);
  make(pages[2], L"BUTTON", L"ヒープモニタを表示(-H&M)", check, 0, 0, 47, 203, 17);
  make(pages[2], L"BUTTON", L"ヒープベリファイ(-H&V)", check, 0, 0, 71, 204, 17);
  // The splash choices share the group's height below its caption, one row each.
  HWND group = make(pages[2], L"BUTTON", L"スプラッシュスクリーン(&S)", BS_GROUPBOX, WS_EX_CONTROLPARENT, 208, 3, 201, 105);
  groupBoxProc = WNDPROC(SetWindowLongPtrW(group, GWLP_WNDPROC, LONG_PTR(GroupProc)));
  {
    const wchar_t* const splashes[] = {L"Delphiデフォルト", L"Milvasuモデル1", L"Milvasuモデル2",
                                       L"QuorvaneフォルダのSplash.bmp", L"表示しない"};
    HDC dc = GetDC(group);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(group, dc);
    RECT inside;
    GetClientRect(group, &inside);
    const int free = inside.bottom - tm.tmHeight - 5, row = free / 5, top = tm.tmHeight + 1 + (free % 5) / 2;
    for (int i = 0; i < 5; ++i) {
      HWND radio = make(group, L"BUTTON", splashes[i], BS_RADIOBUTTON, 0, 8, top + i * row, inside.right - 10, row, false);
      if (i == 0) SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    }
  }
  // The boot sound's path, with the button that opens the file dialog at its right end.
  HWND sound = make(pages[2], L"EDIT", L"", WS_TABSTOP | ES_MULTILINE, WS_EX_CLIENTEDGE, 104, 108, 309, 19);
  SendMessageW(sound, EM_SETLIMITTEXT, MAX_PATH, 0);
  {
    RECT inside;
    GetClientRect(sound, &inside);
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    make(sound, L"TFlatSpeedButton", L"", 0, 0, inside.right - button, 0, button, inside.bottom, false);
    inside.right -= button;
    SendMessageW(sound, EM_SETRECTNP, 0, LPARAM(&inside));
    // The opened folder of the system's standard small pictures, through a toolbar that
    // loads them.
    HIMAGELIST standard = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 20, 0);
    HWND owner = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD, 0, 0, 0, 0, owner, nullptr, instance, nullptr);
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, LPARAM(standard));
    TBADDBITMAP pictures{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    SendMessageW(toolbar, TB_ADDBITMAP, 0, LPARAM(&pictures));
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, 0);
    DestroyWindow(owner);
    openPicture = ImageList_GetIcon(standard, STD_FILEOPEN, ILD_NORMAL);
    ImageList_Destroy(standard);
  }
  make(pages[2], L"BUTTON", L"&Binフォルダを開く", push, 0, 291, 131, 116, 25);

  make(main, L"BUTTON", L"起動(&E)", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 173, 294, 75, 25);
  make(main, L"BUTTON", L"ヘルプ(&H)", push, 0, 337, 294, 75, 25);
  make(main, L"BUTTON", L"起動中止", push, 0, 253, 294, 75, 25);
  HWND versions = make(main, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 80, 296, 81, 20);
  SendMessageW(versions, CB_SETITEMHEIGHT, WPARAM(-1), s(20) - 6);
  SendMessageW(versions, CB_SETMINVISIBLE, 8, 0);

  rowImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
  if (HBITMAP rows = HBITMAP(LoadImageW(instance, MAKEINTRESOURCEW(IDB_PROJECTIMAGES), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
    ImageList_AddMasked(rowImages, rows, 0xFF00FF);
    DeleteObject(rows);
  }

  // The IDE's versions, the first selected, and its closed projects.
  HKEY root;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi", 0, KEY_READ, &root) == ERROR_SUCCESS) {
    wchar_t name[256];
    for (DWORD i = 0, n = 256; RegEnumKeyExW(root, i, name, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, n = 256)
      SendMessageW(versions, CB_ADDSTRING, 0, LPARAM(name));
    if (SendMessageW(versions, CB_GETCOUNT, 0, 0) > 0) {
      SendMessageW(versions, CB_SETCURSEL, 0, 0);
      SendMessageW(versions, CB_GETLBTEXT, 0, LPARAM(name));
      HKEY closed;
      if (RegOpenKeyExW(root, (std::wstring(name) + L"\\Closed Projects").c_str(), 0, KEY_READ, &closed) == ERROR_SUCCESS) {
        wchar_t value[256], data[MAX_PATH * 2];
        for (DWORD i = 0, n = 256, bytes = sizeof data;
             RegEnumValueW(closed, i, value, &n, nullptr, nullptr, LPBYTE(data), &bytes) == ERROR_SUCCESS;
             ++i, n = 256, bytes = sizeof data)
          SendMessageW(history, LB_ADDSTRING, 0, LPARAM(data));
        RegCloseKey(closed);
      }
    }
    RegCloseKey(root);
  }

  // The focus on the first tab stop, the page control, as Quorvane's window has it.
  ShowWindow(main, SW_SHOW);
  SetFocus(tabs);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
