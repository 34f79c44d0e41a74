// The rows of the two project lists as the user sees them: each row is drawn into a bitmap
// through the list's own owner-draw path and compared pixel for pixel with what the row should
// show, built from plain text output (which never treats "&" as a prefix).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Application.h"
#include "Main.h"
#include "PathParts.h"
#include "ResourceIds.h"

namespace {
const wchar_t* const Normal = L"通常起動";

// A row-sized 32-bit bitmap with a DC of its own.
class TRowBitmap {
public:
  TRowBitmap(int width, int height) : width_(width), height_(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~TRowBitmap() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TRowBitmap(const TRowBitmap&) = delete;
  TRowBitmap& operator=(const TRowBitmap&) = delete;
  HDC Dc() const { return dc_; }
  RECT Rect() const { return {0, 0, width_, height_}; }
  COLORREF At(int x, int y) const {
    GdiFlush();
    const DWORD p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The first column in [from, to) where the two differ; -1 when they are equal there.
  int FirstDifference(const TRowBitmap& other, int from, int to) const {
    for (int x = from; x < to && x < width_; ++x)
      for (int y = 0; y < height_; ++y)
        if (At(x, y) != other.At(x, y)) return x;
    return -1;
  }

private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  DWORD* bits_ = nullptr;
};

class ProjectList : public testing::Test {
protected:
  void SetUp() override {
    DeleteFileW(ChangeFileExt(Application().ExeName(), L".ini").c_str());
    Application().Title = L"Quorvane";
    Application().CreateForm(Quorvane);
    list = Quorvane->ActiveProjects;
    Measure();
  }
  void TearDown() override {
    Application().DestroyForms();
    Quorvane = nullptr;
    DeleteFileW(ChangeFileExt(Application().ExeName(), L".ini").c_str());
  }
  void Measure() {
    textLeft = ScaleTo(18, Quorvane->PixelsPerInch());
    RECT client;
    GetClientRect(list->Handle(), &client);
    width = client.right;
    height = int(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
    font = HFONT(SendMessageW(list->Handle(), WM_GETFONT, 0, 0));
  }

  // The row of the entry text as the list draws it, through its parent's WM_DRAWITEM.
  void Draw(const std::wstring& text, UINT state, TRowBitmap& row) {
    list->SetItems({text});
    DRAWITEMSTRUCT dis{ODT_LISTBOX,
                       UINT(GetDlgCtrlID(list->Handle())),
                       0,
                       ODA_DRAWENTIRE,
                       state,
                       list->Handle(),
                       row.Dc(),
                       row.Rect(),
                       0};
    SendMessageW(GetParent(list->Handle()), WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
  }
  int TextWidth(const std::wstring& text) {
    HDC dc = GetDC(list->Handle());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list->Handle(), dc);
    return size.cx;
  }
  // What the row should show: background, image at the left, then the texts at the top.
  void Expect(TRowBitmap& row, COLORREF background, int image, const std::vector<std::pair<int, std::wstring>>& texts) {
    HBRUSH brush = CreateSolidBrush(background);
    RECT r = row.Rect();
    FillRect(row.Dc(), &r, brush);
    DeleteObject(brush);
    ImageList_Draw(Quorvane->ImageList->Handle(), image, row.Dc(), 0, 0, ILD_NORMAL);
    HGDIOBJ old = SelectObject(row.Dc(), font);
    SetBkMode(row.Dc(), TRANSPARENT);
    SetTextColor(row.Dc(), background == GetSysColor(COLOR_WINDOW) ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0));
    for (const auto& [x, text] : texts) TextOutW(row.Dc(), x, 0, text.c_str(), int(text.size()));
    SelectObject(row.Dc(), old);
  }

  TListBox* list = nullptr;
  int width = 0, height = 0, textLeft = 0;
  HFONT font = nullptr;
};

struct TRowCase {
  const wchar_t* entry;
  int image;
  const wchar_t* name;
  const wchar_t* folder; // nullptr: none drawn
};

class Row : public ProjectList, public testing::WithParamInterface<TRowCase> {};

// Image, name 18 pixels in (at 96 per inch), and the folder in parentheses right where the name's measured
// width ends; "&" shows as itself.
TEST_P(Row, ShowsImageNameAndFolder) {
  const TRowCase& c = GetParam();
  const bool normal = std::wstring(c.entry) == Normal;
  TRowBitmap drawn(width, height), expected(width, height);
  Draw(c.entry, 0, drawn);
  std::vector<std::pair<int, std::wstring>> texts{{textLeft, c.name}};
  if (c.folder) texts.emplace_back(textLeft + TextWidth(c.name), c.folder);
  Expect(expected, normal ? RGB(255, 248, 224) : GetSysColor(COLOR_WINDOW), c.image, texts);
  EXPECT_EQ(drawn.FirstDifference(expected, 0, width), -1);
}

INSTANTIATE_TEST_SUITE_P(ProjectList, Row,
                         testing::Values(TRowCase{L"C:\\Work\\Tool\\Tool.dpr", 0, L"Tool.dpr", L"(C:\\Work\\Tool)"},
                                         TRowCase{L"C:\\Work\\Tool\\Tool.DPR", 0, L"Tool.DPR", L"(C:\\Work\\Tool)"},
                                         TRowCase{L"C:\\Work\\Group.bpg", 1, L"Group.bpg", L"(C:\\Work)"},
                                         TRowCase{L"C:\\Work\\Pack.dpk", 1, L"Pack.dpk", L"(C:\\Work)"},
                                         TRowCase{L"C:\\Tool.dpr", 0, L"Tool.dpr", L"(C:\\)"},
                                         TRowCase{L"Tool.dpr", 0, L"Tool.dpr", L"()"}, TRowCase{L"", 1, L"", L"()"},
                                         TRowCase{L"C:\\Work\\A&B.dpr", 0, L"A&B.dpr", L"(C:\\Work)"},
                                         TRowCase{L"通常起動", 0, L"通常起動", nullptr}));

// A folder too long for the row is shortened in its middle; its last part stays visible.
TEST_F(ProjectList, ALongFolderIsShortenedInTheMiddle) {
  std::wstring folder = L"C:";
  for (int i = 0; i < 30; ++i) folder += L"\\Folder" + std::to_wstring(i);
  folder += L"\\Last";
  TRowBitmap drawn(width, height), full(width, height);
  Draw(folder + L"\\Tool.dpr", 0, drawn);
  const int at = textLeft + TextWidth(L"Tool.dpr");
  // What the system shows of the folder in the room left after the name.
  std::wstring shown = L"(" + folder + L")";
  RECT room{at, 0, width, height};
  shown.resize(shown.size() + 8);
  HGDIOBJ old = SelectObject(drawn.Dc(), font);
  DrawTextW(drawn.Dc(), shown.data(), -1, &room, DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(drawn.Dc(), old);
  shown.resize(wcslen(shown.c_str()));
  EXPECT_NE(shown.find(L"..."), std::wstring::npos) << testing::PrintToString(shown);
  EXPECT_EQ(shown.substr(shown.size() - 6), L"\\Last)");
  EXPECT_LE(TextWidth(shown), width - at);
  TRowBitmap expected(width, height);
  Expect(expected, GetSysColor(COLOR_WINDOW), 0, {{textLeft, L"Tool.dpr"}, {at, shown}});
  EXPECT_EQ(drawn.FirstDifference(expected, 0, width), -1);
}

// The handler inverts a selected row's frame and the list inverts the focused row's: both
// together cancel out.
TEST_F(ProjectList, FrameShowsOnASelectedOrAFocusedRowButNotOnBoth) {
  struct TCase {
    UINT state;
    COLORREF background;
    bool frame;
  };
  for (const TCase c : {TCase{ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT), true},
                        TCase{ODS_SELECTED | ODS_FOCUS, GetSysColor(COLOR_HIGHLIGHT), false},
                        TCase{ODS_FOCUS, RGB(255, 248, 224), true}, TCase{0, RGB(255, 248, 224), false}}) {
    SCOPED_TRACE(c.state);
    TRowBitmap drawn(width, height);
    Draw(Normal, c.state, drawn);
    int framed = 0;
    for (int x = width / 2; x < width; ++x) framed += drawn.At(x, 0) != c.background;
    EXPECT_EQ(drawn.At(width - 4, height / 2), c.background);
    EXPECT_EQ(framed > 0, c.frame);
  }
}
// Each density has its own drawing of the images, as large as the row's picture cell: 16
// pixels at 96 per inch, 20 at 120, 24 at 144; a window moved to another density takes that
// one's, and back. Not the small picture stretched: the very pixels drawn for that size.
TEST_F(ProjectList, ImagesAreDrawnAtTheWindowsDensity) {
  struct TDrawn {
    int PixelsPerInch, Size, Id;
  };
  const int start = Quorvane->PixelsPerInch();
  const TDrawn drawnAt[] = {{96, 16, IDB_PROJECTIMAGES}, {120, 20, IDB_PROJECTIMAGES20}, {144, 24, IDB_PROJECTIMAGES24}};
  std::vector<TDrawn> steps(std::begin(drawnAt), std::end(drawnAt));
  for (const TDrawn& d : drawnAt)
    if (d.PixelsPerInch == start) steps.push_back(d); // and back where it started
  for (const TDrawn& d : steps) {
    SCOPED_TRACE(d.PixelsPerInch);
    if (d.PixelsPerInch != Quorvane->PixelsPerInch()) {
      RECT r{};
      GetWindowRect(Quorvane->Handle(), &r);
      r.right = r.left + MulDiv(r.right - r.left, d.PixelsPerInch, Quorvane->PixelsPerInch());
      r.bottom = r.top + MulDiv(r.bottom - r.top, d.PixelsPerInch, Quorvane->PixelsPerInch());
      SendMessageW(Quorvane->Handle(), WM_DPICHANGED, MAKEWPARAM(d.PixelsPerInch, d.PixelsPerInch), LPARAM(&r));
      Measure();
    }
    EXPECT_EQ(height, d.Size) << "rows as high as the picture";
    for (const auto& [entry, image] : {std::pair{L"C:\\Work\\Tool.dpr", 0}, std::pair{L"C:\\Work\\Group.bpg", 1}}) {
      TRowBitmap drawn(width, height), expected(width, height);
      Draw(entry, 0, drawn);
      // The picture's extent: the pixels left of the text that are not the row's background.
      const COLORREF background = GetSysColor(COLOR_WINDOW);
      RECT extent{textLeft, height, 0, 0};
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < textLeft; ++x)
          if (drawn.At(x, y) != background) {
            extent = {std::min<LONG>(extent.left, x), std::min<LONG>(extent.top, y), std::max<LONG>(extent.right, x + 1),
                      std::max<LONG>(extent.bottom, y + 1)};
          }
      EXPECT_LE(extent.right - extent.left, d.Size);
      EXPECT_GE(extent.right - extent.left, d.Size - 6) << "image " << image;
      EXPECT_GE(extent.bottom - extent.top, d.Size - 2) << "image " << image;
      // The same pixels as the picture drawn for this size.
      HBRUSH brush = CreateSolidBrush(background);
      RECT all = expected.Rect();
      FillRect(expected.Dc(), &all, brush);
      DeleteObject(brush);
      HIMAGELIST own = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(d.Id), d.Size, 0, RGB(255, 0, 255),
                                            IMAGE_BITMAP, LR_CREATEDIBSECTION);
      ASSERT_TRUE(own);
      ImageList_Draw(own, image, expected.Dc(), 0, 0, ILD_TRANSPARENT);
      ImageList_Destroy(own);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < textLeft; ++x)
          if (drawn.At(x, y) != expected.At(x, y)) {
            ADD_FAILURE() << "image " << image << " differs from the one drawn at " << d.Size << " pixels at x " << x
                          << " y " << y;
            y = height;
            break;
          }
    }
  }
}
} // namespace
