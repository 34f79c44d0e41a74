// The main window as it looks, also in a prefix without our font replacements and at other
// densities: its font, captions that fit their controls, labels on one line, and the version
// box in sight when the window grows.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "Main.h"
#include "PathParts.h"
#include "WindowTesting.h"

namespace {
int S(int v) { return DesignToScreen(v); }

// Pixels copied from a device context: the screen through a window's DC, or a bitmap.
struct TPixels {
  int w = 0, h = 0;
  std::vector<COLORREF> px;
  COLORREF At(int x, int y) const { return px[size_t(y * w + x)]; }
  static TPixels From(HDC dc, int w, int h) {
    TPixels p;
    p.w = w;
    p.h = h;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* rgb = static_cast<const DWORD*>(bits);
    for (int i = 0; i < w * h; ++i) p.px.push_back(RGB(GetBValue(rgb[i]), GetGValue(rgb[i]), GetRValue(rgb[i])));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return p;
  }
  // The window's client area as the screen shows it.
  static TPixels OfWindow(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    TPixels p = From(dc, r.right, r.bottom);
    ReleaseDC(w, dc);
    return p;
  }
  // Columns and rows that differ from the background; -1 where there are none.
  int InkRight(int top = 0, int bottom = -1) const {
    int right = -1;
    for (int y = top; y < (bottom < 0 ? h : bottom); ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != background) right = std::max(right, x);
    return right;
  }
  int InkBottom() const {
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != background) return y;
    return -1;
  }
  COLORREF background = GetSysColor(COLOR_BTNFACE);
};

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

HFONT FontOf(HWND w) { return HFONT(SendMessageW(w, WM_GETFONT, 0, 0)); }

// The caption on one line in the control's font, the accelerator's "&" left out.
SIZE TextSize(HWND w, const std::wstring& text) {
  HDC dc = GetDC(w);
  HGDIOBJ old = SelectObject(dc, FontOf(w));
  RECT r{};
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return {r.right, r.bottom};
}

// How far the caption's ink reaches when the control has all the room it could want: a wide
// copy of it (same class, style, text and font, beside it under the same parent) drawn into a
// bitmap. Returns the rightmost and lowest inked pixel.
POINT InkWithRoom(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  // Buttons centre their caption vertically; a label's wrapped lines would come below.
  const bool label = ClassOf(control) == L"Static";
  const int w = r.right * 4, h = label ? r.bottom * 3 : r.bottom;
  const DWORD style = DWORD(GetWindowLongW(control, GWL_STYLE)) & ~DWORD(WS_VISIBLE);
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  HWND copy = CreateWindowExW(0, ClassOf(control).c_str(), text, style, 0, 0, w, h, GetParent(control), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(copy, WM_SETFONT, WPARAM(FontOf(control)), FALSE);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, w, h};
  FillRect(mem, &all, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(copy, WM_PRINTCLIENT, WPARAM(mem), PRF_CLIENT | PRF_ERASEBKGND);
  TPixels p = TPixels::From(mem, w, h);
  p.background = p.At(w - 1, h - 1);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  DestroyWindow(copy);
  return {p.InkRight(), p.InkBottom()};
}

void ForEachControl(TControl* c, const std::function<void(TControl*)>& f) {
  for (TControl* child : c->Children()) {
    f(child);
    ForEachControl(child, f);
  }
}

class MainLook : public testing::Test {
protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
    DeleteFileW(Ini().c_str());
    Application().Title = L"Quorvane";
    Application().CreateForm(Quorvane);
  }
  // The window saves its settings as it goes; the file must not reach the next run.
  void TearDown() override {
    Application().DestroyForms();
    Quorvane = nullptr;
    DeleteFileW(Ini().c_str());
  }
  static std::wstring Ini() { return ChangeFileExt(Application().ExeName(), L".ini"); }
};

TEST(MainLookFixture, LeavesNoSettingsFileForTheNextRun) {
  struct TOneRun : MainLook {
    void TestBody() override {}
    void Run() {
      SetUp();
      TearDown();
    }
  } run;
  run.Run();
  EXPECT_EQ(GetFileAttributesW(ChangeFileExt(Application().ExeName(), L".ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainLook, FontIsAProportionalJapaneseFaceOfTheDesignedHeight) {
  if (const char* ppi = std::getenv("QV_EXPECT_PPI")) {
    ASSERT_EQ(ScreenPixelsPerInch(), std::atoi(ppi));
  }
  // Where the designed face is missing, the system would hand out a fixed-pitch one.
  HDC dc = GetDC(Quorvane->Handle());
  HGDIOBJ old = SelectObject(dc, FontOf(Quorvane->Boot->Handle()));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  wchar_t used[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, used);
  const int charset = GetTextCharset(dc);
  SelectObject(dc, old);
  ReleaseDC(Quorvane->Handle(), dc);
  LOGFONTW lf{};
  GetObjectW(FontOf(Quorvane->Boot->Handle()), sizeof lf, &lf);
  EXPECT_STREQ(used, lf.lfFaceName) << "the face asked for is the face drawn";
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set, the bit means variable pitch";
  EXPECT_EQ(charset, SHIFTJIS_CHARSET);
  EXPECT_EQ(lf.lfHeight, S(-12));
  ForEachControl(Quorvane, [&](TControl* c) {
    LOGFONTW each{};
    if (HFONT font = FontOf(c->Handle()); font && GetObjectW(font, sizeof each, &each)) {
      EXPECT_STREQ(each.lfFaceName, lf.lfFaceName) << testing::PrintToString(c->Name);
    }
  });
}

TEST_F(MainLook, EveryCaptionFitsItsControl) {
  int measured = 0;
  ForEachControl(Quorvane, [&](TControl* c) {
    const HWND w = c->Handle();
    const std::wstring cls = ClassOf(w), caption = c->Caption();
    if (caption.empty() || (cls != L"Static" && cls != L"Button")) return;
    SCOPED_TRACE(testing::PrintToString(caption));
    RECT client;
    GetClientRect(w, &client);
    const LONG type = GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK;
    if (cls == L"Button" && type <= BS_DEFPUSHBUTTON) {
      // Centred: the button's own measure of what its caption needs.
      SIZE ideal{};
      ASSERT_TRUE(SendMessageW(w, BCM_GETIDEALSIZE, 0, LPARAM(&ideal)));
      EXPECT_LE(ideal.cx, client.right);
      EXPECT_LE(ideal.cy, client.bottom);
    } else if (cls == L"Button" && type == BS_GROUPBOX) {
      // The caption sits in the frame's top edge, a character's width in from each corner.
      const SIZE text = TextSize(w, caption);
      EXPECT_LE(text.cx + 2 * TextSize(w, L"0").cx, client.right);
    } else {
      // Labels, check boxes and radio buttons draw from the left: their ink, given room,
      // must end inside them.
      const POINT ink = InkWithRoom(w);
      EXPECT_GT(ink.x, TextSize(w, caption).cx / 2) << "the caption is drawn";
      EXPECT_LT(ink.x, client.right);
      EXPECT_LT(ink.y, client.bottom);
    }
    ++measured;
  });
  EXPECT_EQ(measured, 3 + 10 + 3 + 1 + 5) << "labels, push buttons, check boxes, the group, its radio buttons";
  // The tabs share the row without scroll arrows.
  HWND tabs = Quorvane->PageControl->Handle();
  HWND arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
  EXPECT_TRUE(!arrows || !(GetWindowLongW(arrows, GWL_STYLE) & WS_VISIBLE));
  RECT last{};
  TabCtrl_GetItemRect(tabs, TabCtrl_GetItemCount(tabs) - 1, &last);
  EXPECT_LE(last.right, Quorvane->PageControl->ClientWidth());
  EXPECT_EQ(TabCtrl_GetRowCount(tabs), 1);
}

TEST_F(MainLook, LabelsDrawOnOneLineCutAtTheRightEdge) {
  Quorvane->Show();
  for (TLabel* label : {Quorvane->Label1, Quorvane->Label2, Quorvane->Label3}) {
    SCOPED_TRACE(testing::PrintToString(label->Name));
    if (auto* page = dynamic_cast<TTabSheet*>(label->Parent())) Quorvane->PageControl->SetActivePage(page);
    PumpFor(100);
    const TPixels whole = TPixels::OfWindow(label->Handle());
    const int line = whole.h;
    ASSERT_GE(whole.InkRight(), whole.w - 3) << "the whole text shows";
    // Two thirds of the width and room for the top of a second line (more would run under
    // the neighbours): the text must stay on the first line, shown as far as it goes.
    label->SetAutoSize(false);
    const RECT b = label->BoundsRect();
    const int w = whole.w * 2 / 3, h = line * 3 / 2;
    label->SetBounds(b.left, std::min(int(b.top), label->Parent()->ClientHeight() - h), w, h);
    RedrawWindow(Quorvane->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    const TPixels cut = TPixels::OfWindow(label->Handle());
    ASSERT_EQ(cut.w, w);
    EXPECT_EQ(cut.InkRight(line, cut.h), -1) << "nothing on a second line";
    int differ = 0;
    for (int y = 0; y < line; ++y)
      for (int x = 0; x < w; ++x) differ += cut.At(x, y) != whole.At(x, y);
    EXPECT_EQ(differ, 0) << "the first line as in the whole text, cut at the edge";
  }
}

TEST_F(MainLook, VersionBoxStaysAboveThePageWhenTheWindowGrows) {
  static int run = 0;
  const std::wstring caption = L"Quorvane look " + std::to_wstring(++run);
  Quorvane->SetCaption(caption);
  Quorvane->Show();
  ShowWindow(Quorvane->Handle(), SW_MAXIMIZE);
  PumpFor(200);
  // Without a window manager on the test display the system may not maximise; a larger
  // window grows the page control over the version box just the same.
  if (!IsZoomed(Quorvane->Handle())) SetWindowPos(Quorvane->Handle(), nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  PumpFor(200);
  const HWND box = Quorvane->IDEVersion->Handle(), page = Quorvane->PageControl->Handle();
  RECT r = Quorvane->IDEVersion->BoundsRect(), overlap;
  const RECT pr = Quorvane->PageControl->BoundsRect();
  ASSERT_TRUE(IntersectRect(&overlap, &r, &pr)) << "the page control has grown over the box";
  bool pageBelow = false;
  for (HWND w = GetWindow(box, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) pageBelow = pageBelow || w == page;
  EXPECT_TRUE(pageBelow) << "created last, the box stacks above the page control";
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(Quorvane->Handle(), &centre);
  EXPECT_EQ(WindowFromPoint(centre), box);
  // And a click there opens its list.
  ASSERT_TRUE(FocusWindow(caption, Quorvane->Handle()));
  ASSERT_TRUE(Xdotool(L"key shift mousemove " + std::to_wstring(centre.x) + L" " + std::to_wstring(centre.y) +
                      L" sleep 0.2 click 1"));
  EXPECT_TRUE(PumpUntil([&] { return Quorvane->IDEVersion->DroppedDown(); }));
  SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
}
} // namespace
