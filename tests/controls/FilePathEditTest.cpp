// The path box as the user meets it: its glyphs, the painted path, the button under the
// mouse, files dropped on it, its popup menu and real key strokes.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Main.h"
#include "PathEditFixture.h"

namespace {
// The button's glyph, pixel by pixel.
struct TGlyphPixels {
  // Copies the pixels out, so a snapshot stays comparable after the button has changed to another
  // glyph.
  explicit TGlyphPixels(TSpeedButton* button) {
    HDC dc = button->Glyph.Canvas().Handle();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) at[y][x] = GetPixel(dc, x, y);
  }
  // The three channels must add up to less than 192, an average below 64. Black gives 0 and
  // counts; a mid grey of 128 per channel gives 384 and does not.
  static bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 64; }
  // Black, white and the greys have three equal channels, so any difference between them means a
  // colour.
  static bool Coloured(COLORREF c) { return GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c); }
  int Count(bool (*pred)(COLORREF)) const {
    int n = 0;
    for (auto& row : at)
      for (COLORREF c : row) n += pred(c);
    return n;
  }
  // Counts rows with at least one match, however many pixels match in each. This tells a line of
  // dots from a triangle, which a plain pixel count might not.
  int RowsWith(bool (*pred)(COLORREF)) const {
    int n = 0;
    for (auto& row : at) {
      bool any = false;
      for (COLORREF c : row) any = any || pred(c);
      n += any;
    }
    return n;
  }
  bool operator==(const TGlyphPixels& o) const { return std::memcmp(at, o.at, sizeof at) == 0; }
  COLORREF at[16][16];
};

// The client area's pixels left of the button, as the screen shows them.
std::vector<COLORREF> PaintedArea(TFilePathEdit* edit) {
  // The background follows the test of the path, which runs off the window's thread.
  EXPECT_TRUE(PumpUntil([edit] { return !edit->CheckingPath(); }));
  // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes the button along.
  RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpFor(150);
  const int w = edit->ClientWidth() - edit->ReferButton()->ClientWidth(), h = edit->ClientHeight();
  std::vector<COLORREF> px;
  HDC dc = GetDC(edit->Handle());
  // Pixels go in row by row, so the one at (x, y) is at index y * w + x. Expected uses the same
  // order and size, which lets the two vectors be compared directly.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(GetPixel(dc, x, y));
  ReleaseDC(edit->Handle(), dc);
  return px;
}

// The same area drawn here: the control's font on white, with the given DrawText flags.
std::vector<COLORREF> Expected(TFilePathEdit* edit, const std::wstring& text, UINT flags) {
  const int w = edit->ClientWidth() - edit->ReferButton()->ClientWidth(), h = edit->ClientHeight();
  TBitmap bmp(w, h);
  TCanvas& c = bmp.Canvas();
  // The font is asked from the window itself, so the drawing follows whatever font the edit really
  // uses.
  c.Font.AssignHandle(HFONT(SendMessageW(edit->Handle(), WM_GETFONT, 0, 0)));
  c.BrushColor = clWindow;
  RECT r{0, 0, w, h};
  c.FillRect(r);
  c.DrawText(text, r, flags);
  std::vector<COLORREF> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(GetPixel(c.Handle(), x, y));
  return px;
}

TEST_F(PathEdit, EachReferTypeShowsItsGlyph) {
  EXPECT_EQ(edit->ReferType(), rtDot);
  TGlyphPixels dots(edit->ReferButton());
  // "…": dark dots along one line.
  EXPECT_GE(dots.Count(TGlyphPixels::Dark), 3);
  EXPECT_LE(dots.RowsWith(TGlyphPixels::Dark), 2);
  edit->SetReferType(rtDropDown);
  TGlyphPixels triangle(edit->ReferButton());
  EXPECT_GE(triangle.RowsWith(TGlyphPixels::Dark), 4); // "▼" narrows over several rows
  edit->SetReferType(rtShowOpen);
  TGlyphPixels open(edit->ReferButton());
  EXPECT_GT(open.Count(TGlyphPixels::Coloured), 40);
  edit->SetReferType(rtShowDirectory);
  TGlyphPixels folder(edit->ReferButton());
  EXPECT_GT(folder.Count(TGlyphPixels::Coloured), 20);
  EXPECT_FALSE(folder == open);
  edit->SetReferType(rtSelectDirectory);
  // Choosing a directory shares the folder glyph with showing one.
  EXPECT_TRUE(TGlyphPixels(edit->ReferButton()) == folder);
  edit->SetReferType(TReferType(9)); // out of range: the first glyph
  EXPECT_TRUE(TGlyphPixels(edit->ReferButton()) == dots);
}

TEST_F(PathEdit, OneLineBoxWithTheButtonInsideAtTheRight) {
  const LONG style = GetWindowLongW(edit->Handle(), GWL_STYLE);
  EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), MAX_PATH);
  EXPECT_FALSE(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // Resized or given another font, typed text still stops short of the button.
  for (int step = 0; step < 3; ++step) {
    // The steps build on each other: step 0 checks the box as created, step 1 resizes it, and step
    // 2 gives the resized box a taller font.
    if (step == 1) MoveWindow(edit->Handle(), 0, 0, 200, 30, TRUE);
    if (step == 2) {
      TFont big;
      big.Height = -20;
      edit->SetFont(big);
    }
    const RECT b = edit->ReferButton()->BoundsRect();
    EXPECT_EQ(b.right, edit->ClientWidth());
    EXPECT_EQ(b.right - b.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(b.bottom - b.top, edit->ClientHeight());
    RECT fmt{};
    // EM_GETRECT returns the rectangle the edit formats its text in. Its right side must not pass
    // the button's left side, or typed text would run under the button.
    SendMessageW(edit->Handle(), EM_GETRECT, 0, LPARAM(&fmt));
    EXPECT_LE(fmt.right, b.left) << "step " << step;
  }
}

TEST_F(PathEdit, MouseClickWithoutHandlerDerivesInitDirAndOpensNothing) {
  edit->SetText(file);
  // A folder other than the file's own, so that the change to sub below shows the click derived it
  // from the text.
  edit->InitDir = L"C:\\";
  const RECT b = edit->ReferButton()->BoundsRect();
  POINT p{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  ClientToScreen(edit->Handle(), &p);
  ASSERT_TRUE(FocusForm());
  ASSERT_TRUE(ClickAt(p));
  ASSERT_TRUE(PumpUntil([&] { return edit->InitDir == sub; }));
  // #32770 is the window class of dialogs; none may turn up while this waits.
  EXPECT_EQ(WaitForWindow(L"#32770", 300), nullptr);
  // The button takes no focus and shows the arrow, where the edit shows its text cursor.
  EXPECT_TRUE(form->Other->Focused());
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(PathEdit, ReferToHandlerThatSaysNoStopsEverything) {
  edit->SetReferType(rtShowOpen);
  edit->SetText(file);
  // InitDir and the current directory both point away from the file's folder, so a step that ran
  // in spite of the handler would show in one of them.
  edit->InitDir = other;
  SetCurrentDirectoryW(other.c_str());
  TObject* sender = nullptr;
  edit->OnReferTo = [&](TObject* s, bool& inherit) {
    sender = s;
    EXPECT_TRUE(inherit);
    inherit = false;
  };
  // Stands by to cancel a dialog that should not come, so that the test fails on user.seen instead
  // of waiting on an open dialog.
  TDialogUser user(
      L"#32770", [](HWND d) { Press(d, IDCANCEL); }, 1500);
  edit->ReferButton()->Click();
  user.Join();
  EXPECT_FALSE(user.seen);
  EXPECT_EQ(sender, edit);
  EXPECT_EQ(edit->InitDir, other);
  EXPECT_EQ(GetCurrentDir(), other);
  EXPECT_FALSE(edit->Modified());
}

struct PaintCase {
  const char* name;
  bool existing; // the text names the scratch file; otherwise a missing one
  bool emptyText;
  TColor fault;
  bool customDraw;
  bool focused;
  COLORREF background; // of the painted area
};

TEST_F(PathEdit, BackgroundTellsWhetherThePathExists) {
  const COLORREF window = GetSysColor(COLOR_WINDOW), red = RGB(255, 0, 0);
  const PaintCase cases[] = {
      {"existing file", true, false, TColor(red), true, false, window},
      {"missing file", false, false, TColor(red), true, false, red},
      {"missing, default colour", false, false, clWindow, true, false, window},
      {"empty text", false, true, TColor(red), true, false, red},
      {"not custom drawn", false, false, TColor(red), false, false, window},
      {"focused: the plain edit", false, false, TColor(red), true, true, window},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing file is named inside sub, which exists, so the file itself is what the check
    // cannot find.
    edit->SetText(c.emptyText ? L"" : c.existing ? file : sub + L"\\missing.wav");
    edit->SetFaultColor(c.fault);
    edit->SetCustomDraw(c.customDraw);
    if (c.focused)
      edit->SetFocus();
    else
      form->Other->SetFocus();
    const std::vector<COLORREF> px = PaintedArea(edit);
    const auto faulty = std::count(px.begin(), px.end(), red);
    // The text covers part of the background, so red has to fill more than half of the area, not
    // all of it. In the other cases not one pixel may be red.
    if (c.background == red)
      EXPECT_GT(faulty, long(px.size() / 2));
    else
      EXPECT_EQ(faulty, 0);
  }
  // A folder exists as well as a file.
  form->Other->SetFocus();
  // The last case leaves the fault colour red, custom drawing on and the focus in the edit. With
  // the focus moved away, a folder taken for missing would therefore be painted red.
  edit->SetText(sub);
  const std::vector<COLORREF> px = PaintedArea(edit);
  EXPECT_EQ(px.back(), window);
}

TEST_F(PathEdit, PaintedPathIsShortenedInTheMiddleAndShowsAmpersands) {
  const std::wstring longPath = L"C:\\Program Files\\A rather long folder name\\Another long folder\\Tail&File.wav";
  // The long path tests shortening and the ampersand together; the second one tests its ampersands
  // in a short path.
  for (const std::wstring& text : {longPath, std::wstring(L"C:\\Tools & Sounds\\a&b.wav")}) {
    SCOPED_TRACE(testing::PrintToString(text));
    edit->SetText(text);
    EXPECT_EQ(PaintedArea(edit), Expected(edit, text, DT_PATH_ELLIPSIS | DT_NOPREFIX));
    // Without DT_NOPREFIX, DrawText takes "&" as a mark to underline the next character. The
    // difference shows that the match above really depends on that flag.
    EXPECT_NE(PaintedArea(edit), Expected(edit, text, DT_PATH_ELLIPSIS));
  }
  // The long one does not fit: shortened, not cut off at the end.
  edit->SetText(longPath);
  EXPECT_NE(PaintedArea(edit), Expected(edit, longPath, DT_NOPREFIX));
}

TEST_F(PathEdit, DisabledControlGreysTextGlyphAndButton) {
  edit->SetText(file);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), black = GetSysColor(COLOR_WINDOWTEXT);
  auto count = [](const std::vector<COLORREF>& px, COLORREF c) { return std::count(px.begin(), px.end(), c); };
  // Disabled comes first, so the second pass also checks that the normal colours return.
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "enabled again" : "disabled");
    edit->SetEnabled(enabled);
    const std::vector<COLORREF> px = PaintedArea(edit);
    // Both sides are booleans: more than 20 grey pixels are required when disabled, and ruled out
    // when enabled. The next check asks the reverse of black.
    EXPECT_EQ(count(px, grey) > 20, !enabled);
    EXPECT_EQ(count(px, black) > 20, enabled);
    TGlyphPixels glyph(edit->ReferButton());
    EXPECT_EQ(glyph.Count(TGlyphPixels::Dark) > 0, enabled);
    EXPECT_EQ(glyph.Count([](COLORREF c) { return c == GetSysColor(COLOR_BTNSHADOW); }) > 0, !enabled);
    EXPECT_EQ(edit->ReferButton()->Enabled(), enabled);
  }
}

// A drop as the shell delivers it, posted.
void Drop(HWND target, const std::vector<std::wstring>& paths) {
  // The message is posted, so this returns before the box has handled it and the caller has to
  // pump messages.
  PostMessageW(target, WM_DROPFILES, WPARAM(ShellDrop(paths)), 0);
}

TEST_F(PathEdit, DroppedFilesPutTheFirstIntoTheTextAndLeaveModifiedAlone) {
  edit->SetFileDragable(true);
  EXPECT_TRUE(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // Both states are tried, as a drop must neither set the flag nor clear it. The text "before"
  // differs from the dropped path, so the wait ends on the drop's effect.
  for (bool modified : {false, true}) {
    edit->SetText(L"before");
    edit->SetModified(modified);
    Drop(edit->Handle(), {file, sub});
    ASSERT_TRUE(PumpUntil([&] { return edit->Text() == file; }));
    EXPECT_EQ(edit->Modified(), modified);
  }
  // The registration is the window's; a new window gets it again, and loses it when off.
  const HWND old = edit->Handle();
  edit->RecreateWnd();
  ASSERT_NE(edit->Handle(), old);
  EXPECT_TRUE(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_EQ(edit->Text(), file);
  // Still set from the loop's second pass, and carried over to the new window.
  EXPECT_TRUE(edit->Modified());
  edit->SetFileDragable(false);
  EXPECT_FALSE(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // Recreated once more, to see that the new window does not register for drops again after the
  // setting went off.
  edit->RecreateWnd();
  EXPECT_FALSE(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(PathEdit, RecreatedWindowWorksLikeTheFirst) {
  edit->SetText(file);
  edit->SetReferType(rtDropDown);
  // Disabled before the window is recreated, so the new button has to take over that state and not
  // start out enabled.
  edit->SetEnabled(false);
  const RECT before = edit->BoundsRect();
  edit->RecreateWnd();
  EXPECT_EQ(edit->BoundsRect().left, before.left);
  EXPECT_EQ(edit->BoundsRect().right, before.right);
  EXPECT_FALSE(edit->ReferButton()->Enabled());
  edit->SetEnabled(true);
  TGlyphPixels triangle(edit->ReferButton());
  EXPECT_GE(triangle.RowsWith(TGlyphPixels::Dark), 4);
  EXPECT_EQ(PaintedArea(edit), Expected(edit, file, DT_PATH_ELLIPSIS | DT_NOPREFIX));
  // The formatting rectangle belongs to the window, so a new one needs it set again to keep text
  // clear of the button.
  RECT fmt{};
  SendMessageW(edit->Handle(), EM_GETRECT, 0, LPARAM(&fmt));
  EXPECT_LE(fmt.right, edit->ReferButton()->BoundsRect().left);
}

TEST_F(PathEdit, DropDownShowsThePopupMenuAtTheMousePointer) {
  edit->SetReferType(rtDropDown);
  edit->ReferButton()->Click(); // no menu: nothing
  TPopupMenu menu;
  int chosen = 0;
  menu.Items = {{L"First", [&](TObject*) { chosen = 1; }}, {L"Second", [&](TObject*) { chosen = 2; }}};
  edit->PopupMenu = &menu;
  const RECT b = edit->ReferButton()->BoundsRect();
  POINT p{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  ClientToScreen(edit->Handle(), &p);
  RECT shown{};
  TDialogUser user(L"#32768", [&](HWND m) {
    // The menu's position is read first, as the click below closes the menu.
    GetWindowRect(m, &shown);
    HMENU h = HMENU(SendMessageW(m, MN_GETHMENU, 0, 0));
    RECT item{};
    // The item is found by position, counted from 0, so 1 is "Second" and chosen must become 2.
    GetMenuItemRect(nullptr, h, 1, &item);
    ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  });
  ASSERT_TRUE(FocusForm());
  ASSERT_TRUE(ClickAt(p));
  ASSERT_TRUE(PumpUntil([&] { return chosen != 0; }, 10000));
  user.Join();
  EXPECT_EQ(chosen, 2);
  // The menu's top left corner belongs at the clicked point, the button's centre; two pixels
  // either way are allowed.
  EXPECT_NEAR(shown.left, p.x, 2);
  EXPECT_NEAR(shown.top, p.y, 2);
}

// Real key strokes, on a form without a default button.
class PathEditKeys : public PathEdit {
protected:
  // Counts the references and sets inherit to false, so that no default action follows an Enter.
  // The key handler records each key with its shift state for a later search.
  void SetUp() override {
    PathEdit::SetUp();
    ASSERT_TRUE(FocusForm());
    edit->SetFocus();
    edit->OnReferTo = [this](TObject*, bool& inherit) {
      ++references;
      inherit = false;
    };
    edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { keys.push_back({key, shift}); };
  }
  int references = 0;
  std::vector<std::pair<WORD, TShiftState>> keys;
};

TEST_F(PathEditKeys, EnterOpensTheReferenceAndModifiedEnterDoesNot) {
  edit->SetText(L"abc");
  // The final x serves as a marker. Keys arrive in order, so once "abcx" shows, the three modified
  // Enters before it have been handled and a count of 0 means something. End puts the caret behind
  // "abc" first.
  ASSERT_TRUE(SendKeys(L"shift+Return ctrl+Return alt+Return End x"));
  ASSERT_TRUE(PumpUntil([&] { return edit->Text() == L"abcx"; }));
  EXPECT_EQ(references, 0);
  ASSERT_TRUE(SendKeys(L"Return"));
  ASSERT_TRUE(PumpUntil([&] { return references == 1; }));
  EXPECT_EQ(edit->Text(), L"abcx") << "no line break enters the text";
  // Other keys go on to OnKeyDown, with their shift state; a plain Enter does not.
  auto seen = [&](WORD key, TShiftState shift) {
    return std::find(keys.begin(), keys.end(), std::make_pair(key, shift)) != keys.end();
  };
  EXPECT_TRUE(seen(VK_RETURN, ssShift));
  EXPECT_TRUE(seen(VK_RETURN, ssCtrl));
  EXPECT_TRUE(seen(VK_RETURN, ssAlt));
  EXPECT_TRUE(seen('X', 0));
  // The plain Enter is used up by the reference before OnKeyDown could see it.
  EXPECT_FALSE(seen(VK_RETURN, 0));
}

TEST_F(PathEditKeys, FocusSelectsTheWholeTextAndShowsThePlainEdit) {
  edit->SetText(L"C:\\missing\\file.wav");
  edit->SetFaultColor(TColor(RGB(255, 0, 0)));
  form->Other->SetFocus();
  const int w = edit->ClientWidth() - edit->ReferButton()->ClientWidth();
  // Row 3, three pixels from the right edge of the area. With w = 280 the index is 840 + 277 =
  // 1117. The short path does not reach that far, so the pixel shows background.
  EXPECT_EQ(PaintedArea(edit)[size_t(w * 3 + w - 3)], RGB(255, 0, 0));
  // Goes back from the other button, tab order 1, to the path box, tab order 0. The focus thus
  // arrives by keyboard, which is when the whole text must become selected.
  ASSERT_TRUE(SendKeys(L"shift+Tab"));
  ASSERT_TRUE(PumpUntil([&] { return edit->Focused(); }));
  DWORD start = 0, end = 0;
  SendMessageW(edit->Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, DWORD(edit->Text().size()));
  EXPECT_EQ(PaintedArea(edit)[size_t(w * 3 + w - 3)], GetSysColor(COLOR_WINDOW));
}

TEST(MainWindowBootSound, IsAPathBoxForSoundFiles) {
  // Deleted before the form is created, so that values stored under this key cannot reach the
  // form.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
  Application().CreateForm(Quorvane);
  TFilePathEdit* box = Quorvane->BootSound;
  EXPECT_EQ(box->ReferType(), rtShowOpen);
  EXPECT_EQ(box->Filter, L"サウンドファイル(*.wav)|*.wav");
  EXPECT_FALSE(box->FileDragable());
  EXPECT_FALSE(GetWindowLongW(box->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_TRUE(box->AutoInitDir);
  EXPECT_TRUE(box->CustomDraw());
  EXPECT_EQ(box->FaultColor(), clWindow);
  std::wstring types;
  // The user has to be in place before Click, because the dialog holds this thread until it is
  // cancelled.
  TDialogUser user(L"#32770", [&](HWND d) {
    types = WindowText(GetDlgItem(d, 0x470)); // "Files of type"
    Press(d, IDCANCEL);
  });
  box->ReferButton()->Click();
  user.Join();
  // The list shows the description, the part of Filter before the bar; the pattern "*.wav" after
  // it is not part of the shown text.
  EXPECT_EQ(types, L"サウンドファイル(*.wav)");
  Application().DestroyForms();
  // The form is gone after DestroyForms, so the global pointer is cleared and does not dangle.
  Quorvane = nullptr;
}
} // namespace
