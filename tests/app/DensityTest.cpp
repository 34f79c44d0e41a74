// A window moved to a monitor of another density looks exactly like one made at that density
// at the same client size: every control at the same place and size, the same fonts, row
// heights and text areas, the same pixels. Wine has one density and never sends WM_DPICHANGED
// itself, so the test sends it the way Windows does on a move, with the density and the
// rectangle Windows suggests (the window's client area at the new density in that density's
// frame); Wine draws the system's frame whatever the density, so the window is then given the
// client size of the one made there, as a user would size it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "HandOverWait.h"
#include "HelpWindow.h"
#include "Main.h"
#include "MessageDialog.h"
#include "PathParts.h"
#include "Splash.h"
#include "WindowTesting.h"

namespace {

struct TLook {
  SIZE Client{};
  std::vector<std::wstring> Controls; // one line per child window, in the order Windows keeps them
  std::vector<DWORD> Picture;         // the client area as the screen shows it
};

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = L"";
  GetClassNameW(w, name, 64);
  return name;
}

std::wstring Rect(const RECT& r) {
  return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L"x" +
         std::to_wstring(r.bottom - r.top);
}

// What a user sees of one control: its class, place and size in its parent, the height of its
// font, and what sizes its contents: a list's rows, a closed box's height, an edit's text area.
std::wstring Describe(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  const std::wstring cls = ClassOf(w);
  std::wstring line = cls + L" " + Rect(r) + (IsWindowVisible(w) ? L"" : L" hidden");
  if (HFONT font = HFONT(SendMessageW(w, WM_GETFONT, 0, 0))) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    line += L" font " + std::to_wstring(lf.lfHeight);
  }
  if (_wcsicmp(cls.c_str(), L"ListBox") == 0) line += L" rows " + std::to_wstring(SendMessageW(w, LB_GETITEMHEIGHT, 0, 0));
  if (_wcsicmp(cls.c_str(), L"ComboBox") == 0)
    line += L" box " + std::to_wstring(SendMessageW(w, CB_GETITEMHEIGHT, WPARAM(-1), 0));
  if (_wcsicmp(cls.c_str(), L"Edit") == 0) {
    RECT text{};
    SendMessageW(w, EM_GETRECT, 0, LPARAM(&text));
    line += L" text " + Rect(text);
  }
  return line;
}

std::vector<DWORD> Picture(HWND w) {
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(200);
  RECT r{};
  GetClientRect(w, &r);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = GetDC(w);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  std::vector<DWORD> px(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + r.right * r.bottom);
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(w, dc);
  return px;
}

TLook LookOf(HWND w) {
  TLook look;
  RECT c{};
  GetClientRect(w, &c);
  look.Client = {c.right, c.bottom};
  EnumChildWindows(
      w,
      [](HWND child, LPARAM p) CALLBACK -> BOOL {
        reinterpret_cast<std::vector<std::wstring>*>(p)->push_back(Describe(child));
        return TRUE;
      },
      LPARAM(&look.Controls));
  look.Picture = Picture(w);
  return look;
}

void ExpectSameLook(const TLook& moved, const TLook& made) {
  EXPECT_EQ(moved.Client.cx, made.Client.cx);
  EXPECT_EQ(moved.Client.cy, made.Client.cy);
  // The lines that differ, rather than two long lists.
  for (size_t i = 0; i < std::max(moved.Controls.size(), made.Controls.size()); ++i) {
    const std::wstring a = i < moved.Controls.size() ? moved.Controls[i] : L"(none)";
    const std::wstring b = i < made.Controls.size() ? made.Controls[i] : L"(none)";
    EXPECT_EQ(a, b) << "child window " << i;
  }
  if (moved.Picture.size() != made.Picture.size()) return; // told by the client sizes
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < made.Picture.size(); ++i)
    if (moved.Picture[i] != made.Picture[i] && differ++ == 0) first = i;
  EXPECT_EQ(differ, 0u) << "pixels differ, the first at x " << first % size_t(made.Client.cx) << " y "
                        << first / size_t(made.Client.cx);
}

RECT WindowRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Moved to a monitor of that density, where Windows suggests the client area at the new size
// in the new density's frame, at the place given; then given exactly that client size.
void MoveToDensity(HWND w, int pixelsPerInch, const RECT& place, SIZE client, const std::function<void(HWND, int)>& edges) {
  RECT window{0, 0, client.cx, client.cy};
  ClientToWindowRect(window, DWORD(GetWindowLongW(w, GWL_STYLE)), DWORD(GetWindowLongW(w, GWL_EXSTYLE)), pixelsPerInch);
  OffsetRect(&window, place.left - window.left, place.top - window.top);
  SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(pixelsPerInch, pixelsPerInch), LPARAM(&window));
  PumpFor(300);
  if (edges) {
    SCOPED_TRACE("in the rectangle suggested");
    edges(w, pixelsPerInch);
  }
  RECT outer{}, inner{};
  GetWindowRect(w, &outer);
  GetClientRect(w, &inner);
  SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left + client.cx - inner.right,
               outer.bottom - outer.top + client.cy - inner.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(300);
}

// One window of ours: makes it shown and returns it; the fixture ends it.
struct TWindowKind {
  const char* Name;
  std::function<HWND()> Make;
  bool Scales = true; // false: its size is a picture's own, at every density
  // Checks that the controls anchored to the window's edges keep their designed distances to
  // the client area the window really has, at a density.
  std::function<void(HWND, int)> Edges = nullptr;
};

class Density : public testing::TestWithParam<TWindowKind> {
protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\7.0", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegCloseKey(key);
    DeleteFileW(Ini().c_str());
    Application().Title = L"Quorvane";
    // No button under the pointer lights up in one picture and not in the other.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  void TearDown() override {
    End();
    SetStartPixelsPerInch(0);
    DeleteFileW(Ini().c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
  }
  static std::wstring Ini() { return ChangeFileExt(Application().ExeName(), L".ini"); }

public:
  static void End() {
    Kept().clear();
    Application().DestroyForms();
    Quorvane = nullptr;
    ShowSplash = nullptr;
    PumpFor(100);
  }
  // What a window kind keeps alive beside the application's forms.
  static std::vector<std::shared_ptr<void>>& Kept() {
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
  }
};

HWND MakeMain() {
  Application().CreateForm(Quorvane);
  Quorvane->Show();
  PumpFor(200);
  return Quorvane->Handle();
}

// The bottom row and the page control keep their designed distances to the client's right and
// bottom edges: 11 and 5 pixels for the buttons, 0 and 33 for the page control, at 96 per inch.
void MainKeepsItsEdges(HWND w, int ppi) {
  RECT client{};
  GetClientRect(w, &client);
  const RECT help = Quorvane->ShowHelp->BoundsRect(), page = Quorvane->PageControl->BoundsRect();
  EXPECT_EQ(client.right - help.right, ScaleTo(423, ppi) - ScaleTo(337, ppi) - ScaleTo(75, ppi));
  EXPECT_EQ(client.bottom - help.bottom, ScaleTo(324, ppi) - ScaleTo(294, ppi) - ScaleTo(25, ppi));
  EXPECT_EQ(client.right - page.right, 0);
  EXPECT_EQ(client.bottom - page.bottom, ScaleTo(324, ppi) - ScaleTo(107, ppi) - ScaleTo(184, ppi));
}

HWND MakeSplash() {
  MakeMain();
  Quorvane->SplashScreen->SetItemIndex(1);
  Application().CreateForm(ShowSplash);
  ShowSplash->Show();
  PumpFor(200);
  return ShowSplash->Handle();
}

HWND MakeHelp() {
  // Told it is destroyed while its controls still exist, as the application does.
  std::shared_ptr<TQuorvaneHelp> help(new TQuorvaneHelp, [](TQuorvaneHelp* h) {
    h->Destroying();
    delete h;
  });
  help->Create();
  help->Show();
  Density::Kept().push_back(help);
  PumpFor(200);
  return help->Handle();
}

HWND MakeQuestion() {
  auto dialog = CreateMessageDialog(L"プロジェクトを一覧から削除しますか?", mtConfirmation, mbYes | mbNo);
  TMessageForm* form = dialog.get();
  Application().Adopt(std::move(dialog));
  form->Show();
  PumpFor(200);
  return form->Handle();
}

HWND MakeHandOverWait() {
  auto wait = std::make_shared<THandOverWait>();
  wait->Busy();
  Density::Kept().push_back(wait);
  PumpFor(200);
  return FindWindowW(L"QuorvaneHandOverWait", nullptr);
}

TEST_P(Density, AWindowMovedToAnotherDensityLooksLikeOneMadeThere) {
  // This screen's density and another: 96 moves to 144, any other to 96.
  const int here = ScreenPixelsPerInch(), there = here == 96 ? 144 : 96;
  SetStartPixelsPerInch(there);
  HWND made = GetParam().Make();
  ASSERT_TRUE(made);
  if (GetParam().Edges) {
    SCOPED_TRACE("made at " + std::to_string(there));
    GetParam().Edges(made, there);
  }
  const TLook madeThere = LookOf(made);
  const RECT placeThere = WindowRect(made);
  End();

  SetStartPixelsPerInch(0);
  HWND w = GetParam().Make();
  ASSERT_TRUE(w);
  if (GetParam().Edges) {
    SCOPED_TRACE("made at " + std::to_string(here));
    GetParam().Edges(w, here);
  }
  const TLook madeHere = LookOf(w);
  const RECT placeHere = WindowRect(w);
  if (GetParam().Scales) {
    ASSERT_NE(madeHere.Client.cx, madeThere.Client.cx) << "made at the same size at both densities";
  }

  MoveToDensity(w, there, placeThere, madeThere.Client, GetParam().Edges);
  {
    SCOPED_TRACE("moved to " + std::to_string(there));
    ExpectSameLook(LookOf(w), madeThere);
  }
  MoveToDensity(w, here, placeHere, madeHere.Client, GetParam().Edges);
  {
    SCOPED_TRACE("moved back to " + std::to_string(here));
    ExpectSameLook(LookOf(w), madeHere);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, Density,
                         testing::Values(TWindowKind{"Main", MakeMain, true, MainKeepsItsEdges}, TWindowKind{"Splash", MakeSplash, false},
                                         TWindowKind{"Help", MakeHelp}, TWindowKind{"Question", MakeQuestion},
                                         TWindowKind{"HandOverWait", MakeHandOverWait}),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
