// The main window as the user gets it: every control where the layout puts it, at the
// screen's density, after maximising, and at the keyboard with real key strokes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "Application.h"
#include "Main.h"
#include "PathParts.h"
#include "WindowTesting.h"

namespace {
int S(int v) { return DesignToScreen(v); }

class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
    HKEY key;
    for (const wchar_t* v : {L"Software\\Borland\\Delphi\\7.0", L"Software\\Borland\\Delphi\\6.0"}) {
      RegCreateKeyExW(HKEY_CURRENT_USER, v, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      RegCloseKey(key);
    }
    // Every test starts from the designed state, not from what the last one saved.
    DeleteFileW(Ini().c_str());
    Application().Title = L"Quorvane";
    Application().CreateForm(Quorvane);
  }
  void TearDown() override {
    Application().DestroyForms();
    Quorvane = nullptr;
    DeleteFileW(Ini().c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
  }
  static RECT Rect(TControl* c) { return c->BoundsRect(); }
  static std::wstring Ini() { return ChangeFileExt(Application().ExeName(), L".ini"); }
};

// The caption on one line in the control's font, the accelerator's "&" left out.
SIZE LabelTextSize(TControl* c) {
  const std::wstring text = c->Caption();
  HDC dc = GetDC(c->Handle());
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(c->Handle(), WM_GETFONT, 0, 0)));
  RECT r{};
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(c->Handle(), dc);
  return {r.right, r.bottom};
}

struct Expected {
  const wchar_t* name;
  int left, top, width, height;
};

// Place and size relative to the parent's client area, at 96 pixels per inch.
const Expected Geometry[] = {
    {L"Label3", 4, 301, 64, 12},
    {L"TitlePanel", 8, 8, 403, 93},
    {L"Image1", 2, 2, 399, 89},
    {L"PageControl", 0, 107, 423, 184},
    {L"Boot", 173, 294, 75, 25},
    {L"ShowHelp", 337, 294, 75, 25},
    {L"AppExit", 253, 294, 75, 25},
    {L"IDEVersion", 80, 296, 81, 20},
    {L"Label1", 8, 8, 146, 12},
    {L"Delete", 275, 3, 75, 25},
    {L"ActiveProjects", 0, 32, 415, 125},
    {L"Up", 360, 4, 18, 16},
    {L"Down", 383, 12, 18, 16},
    {L"Add", 194, 3, 75, 25},
    {L"ClearAllHistory", 4, 3, 158, 25},
    {L"AddProjectActive", 268, 3, 134, 25},
    {L"HistoryProjects", 0, 32, 415, 125},
    {L"Label2", 4, 111, 92, 12},
    {L"NoProject", 0, 23, 203, 17},
    {L"ShowHeapMemory", 0, 47, 203, 17},
    {L"HeapVerify", 0, 71, 204, 17},
    {L"SplashScreen", 208, 3, 201, 105},
    {L"BootSound", 104, 108, 309, 19},
    {L"OpenBinDir", 291, 131, 116, 25},
};

TEST_F(MainWindow, LayoutPlacesEveryControlAtTheScreensDensity) {
  if (const char* ppi = std::getenv("QV_EXPECT_PPI")) {
    ASSERT_EQ(ScreenPixelsPerInch(), std::atoi(ppi));
  }
  EXPECT_EQ(Quorvane->ClientWidth(), S(423));
  EXPECT_EQ(Quorvane->ClientHeight(), S(324));
  for (const auto& e : Geometry) {
    TControl* c = Quorvane->FindChild(e.name);
    ASSERT_NE(c, nullptr) << testing::PrintToString(std::wstring(e.name));
    RECT r = Rect(c);
    SCOPED_TRACE(testing::PrintToString(std::wstring(e.name)));
    EXPECT_NEAR(r.left, S(e.left), 1);
    EXPECT_NEAR(r.top, S(e.top), 1);
    if (dynamic_cast<TLabel*>(c)) {
      // A label is as large as its text, which the design's size was made to fit.
      const SIZE text = LabelTextSize(c);
      EXPECT_EQ(r.right - r.left, text.cx);
      EXPECT_EQ(r.bottom - r.top, text.cy);
      continue;
    }
    EXPECT_NEAR(r.right - r.left, S(e.width), 1);
    EXPECT_NEAR(r.bottom - r.top, S(e.height), 1);
  }
  // Exactly as high as designed: a drop-down box made at no size and placed afterwards came
  // out a pixel taller under Wine.
  const RECT box = Rect(Quorvane->IDEVersion);
  EXPECT_EQ(box.bottom - box.top, S(20));
  for (TTabSheet* page : {Quorvane->NormalBoot, Quorvane->HistoryBoot, Quorvane->BootOptions}) {
    EXPECT_NEAR(page->ClientWidth(), S(415), 1);
    EXPECT_NEAR(page->ClientHeight(), S(157), 1);
  }
}

TEST_F(MainWindow, LayoutSettingsAsDesigned) {
  EXPECT_EQ(Quorvane->Caption(), L"Delphi ");
  wchar_t cls[64];
  GetClassNameW(Quorvane->Handle(), cls, 64);
  EXPECT_STREQ(cls, L"TQuorvane");
  const LONG style = GetWindowLongW(Quorvane->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_EQ(Quorvane->PageControl->ActivePage(), Quorvane->NormalBoot);
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), std::vector<std::wstring>{L"通常起動"});
  EXPECT_FALSE(Quorvane->Delete->Enabled());
  EXPECT_FALSE(Quorvane->Up->Enabled());
  EXPECT_FALSE(Quorvane->Down->Enabled());
  EXPECT_EQ(Quorvane->Up->Tag, -1);
  EXPECT_EQ(Quorvane->Down->Tag, 1);
  EXPECT_EQ(Quorvane->SplashScreen->Count(), 5);
  EXPECT_EQ(Quorvane->SplashScreen->ItemIndex(), 0);
  EXPECT_EQ(Quorvane->SplashScreen->Button(3)->Caption(), L"QuorvaneフォルダのSplash.bmp");
  EXPECT_FALSE(Quorvane->NoProject->Checked());
  EXPECT_EQ(Quorvane->BootSound->Text(), L"");
  EXPECT_EQ(Quorvane->IDEVersion->Count(), 2);
  // Owner-drawn rows keep their texts in the list, for screen readers.
  EXPECT_TRUE(GetWindowLongW(Quorvane->ActiveProjects->Handle(), GWL_STYLE) & LBS_HASSTRINGS);
  EXPECT_EQ(SendMessageW(Quorvane->ActiveProjects->Handle(), LB_GETITEMHEIGHT, 0, 0), S(16));
  // Every control uses the window's font.
  LOGFONTW lf{};
  GetObjectW(HFONT(SendMessageW(Quorvane->Boot->Handle(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_STREQ(lf.lfFaceName, L"ＭＳ Ｐゴシック");
  EXPECT_EQ(lf.lfHeight, S(-12));
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
}

TEST_F(MainWindow, RadioGroupBoundsItsIndex) {
  Quorvane->SplashScreen->SetItemIndex(9);
  EXPECT_EQ(Quorvane->SplashScreen->ItemIndex(), 4);
  Quorvane->SplashScreen->SetItemIndex(-5);
  EXPECT_EQ(Quorvane->SplashScreen->ItemIndex(), -1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(SendMessageW(Quorvane->SplashScreen->Button(i)->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(MainWindow, MaximisedWindowKeepsTheAnchors) {
  Quorvane->Show();
  const RECT panel = Rect(Quorvane->TitlePanel), label = Rect(Quorvane->Label3), box = Rect(Quorvane->IDEVersion);
  ShowWindow(Quorvane->Handle(), SW_MAXIMIZE);
  PumpFor(200);
  // Without a window manager on the test display the system may not maximise; a larger
  // window is what the anchors answer to either way.
  if (!IsZoomed(Quorvane->Handle())) SetWindowPos(Quorvane->Handle(), nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  PumpFor(100);
  const int w = Quorvane->ClientWidth(), h = Quorvane->ClientHeight();
  ASSERT_GT(w, S(423));
  ASSERT_GT(h, S(324));
  EXPECT_EQ(Rect(Quorvane->TitlePanel).left, panel.left);
  EXPECT_EQ(Rect(Quorvane->TitlePanel).right, panel.right);
  EXPECT_EQ(Rect(Quorvane->Label3).top, label.top);
  EXPECT_EQ(Rect(Quorvane->IDEVersion).left, box.left);
  EXPECT_EQ(Rect(Quorvane->IDEVersion).top, box.top);
  const RECT pc = Rect(Quorvane->PageControl);
  EXPECT_EQ(pc.left, 0);
  EXPECT_EQ(pc.top, S(107));
  EXPECT_NEAR(w - pc.right, 0, 1);
  EXPECT_NEAR(h - pc.bottom, S(324) - S(291), 1);
  for (TButton* b : {Quorvane->Boot, Quorvane->AppExit, Quorvane->ShowHelp}) {
    const RECT r = Rect(b);
    EXPECT_NEAR(h - r.bottom, S(324) - S(319), 1);
    EXPECT_EQ(r.right - r.left, S(75));
  }
  EXPECT_NEAR(w - Rect(Quorvane->ShowHelp).right, S(423) - S(412), 1);
  for (TListBox* list : {Quorvane->ActiveProjects, Quorvane->HistoryProjects}) {
    const RECT r = Rect(list);
    const TControl* page = list->Parent();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, page->ClientWidth());
    EXPECT_EQ(r.bottom, page->ClientHeight());
    EXPECT_NEAR(r.bottom - r.top, S(125), 1);
  }
}

// Real key strokes through the X server: the window's keyboard as a user meets it.
class Keyboard : public MainWindow {
protected:
  int helpPressed = 0, binPressed = 0, bootPressed = 0, exitPressed = 0, addPressed = 0, addActivePressed = 0;
  int deletePressed = 0, clearPressed = 0;

  void SetUp() override {
    MainWindow::SetUp();
    auto count = [](int& n) { return [&n](TObject*) { ++n; }; };
    Quorvane->ShowHelp->OnClick = count(helpPressed);
    Quorvane->OpenBinDir->OnClick = count(binPressed);
    Quorvane->Boot->OnClick = count(bootPressed);
    Quorvane->AppExit->OnClick = count(exitPressed);
    Quorvane->Add->OnClick = count(addPressed);
    Quorvane->AddProjectActive->OnClick = count(addActivePressed);
    Quorvane->Delete->OnClick = count(deletePressed);
    Quorvane->ClearAllHistory->OnClick = count(clearPressed);
    // A caption of its own, so that the key strokes never go to the window of a test before.
    static int run = 0;
    caption = L"Quorvane keyboard " + std::to_wstring(++run);
    Quorvane->SetCaption(caption);
    Quorvane->Show();
    ASSERT_TRUE(FocusWindow(caption, Quorvane->Handle()));
  }
  std::wstring caption;
  // Types the keys and handles messages until done() holds.
  bool Keys(const std::wstring& keys, const std::function<bool()>& done) {
    if (!SendKeys(keys)) return false;
    if (PumpUntil(done)) return true;
    ADD_FAILURE() << "after " << testing::PrintToString(keys) << " the focus is on "
                  << testing::PrintToString(FocusedName()) << ", active window "
                  << (GetActiveWindow() == Quorvane->Handle());
    return false;
  }
  static std::wstring FocusedName() {
    std::function<std::wstring(TControl*)> find = [&](TControl* c) -> std::wstring {
      if (c->Focused()) return c->Name;
      for (TControl* child : c->Children())
        if (auto n = find(child); !n.empty()) return n;
      return L"";
    };
    return find(Quorvane);
  }
  TTabSheet* Page() const { return Quorvane->PageControl->ActivePage(); }
};

TEST_F(Keyboard, AltHBringsTheHistoryPageAndNeverPressesHelp) {
  ASSERT_TRUE(Keys(L"alt+h", [&] { return Page() == Quorvane->HistoryBoot; }));
  ASSERT_TRUE(Keys(L"alt+o", [&] { return Page() == Quorvane->BootOptions; }));
  ASSERT_TRUE(Keys(L"alt+b", [&] { return Page() == Quorvane->NormalBoot; }));
  EXPECT_EQ(helpPressed, 0);
  EXPECT_EQ(binPressed, 0);
}

TEST_F(Keyboard, AltAPressesTheAddButtonOfThePageInFront) {
  ASSERT_TRUE(Keys(L"alt+a", [&] { return addPressed == 1; }));
  EXPECT_EQ(addActivePressed, 0);
  ASSERT_TRUE(Keys(L"alt+h alt+a", [&] { return addActivePressed == 1; }));
  EXPECT_EQ(addPressed, 1);
}

TEST_F(Keyboard, DisabledAndHiddenControlsTakeNoAccelerator) {
  // Alt+D while Delete is disabled, Alt+C while the history page is hidden: nothing. The
  // Alt+E after them shows that both were handled before it.
  ASSERT_TRUE(Keys(L"alt+d alt+c alt+e", [&] { return bootPressed == 1; }));
  EXPECT_EQ(deletePressed, 0);
  EXPECT_EQ(clearPressed, 0);
}

TEST_F(Keyboard, AltIFocusesTheVersionBoxAndLabelsWithoutFocusControlMoveNothing) {
  Quorvane->Add->SetFocus();
  ASSERT_TRUE(Keys(L"alt+p alt+t alt+i", [&] { return Quorvane->IDEVersion->Focused(); }));
}

TEST_F(Keyboard, EnterPressesBootUnlessAnotherButtonHasTheFocus) {
  Quorvane->ActiveProjects->SetFocus();
  ASSERT_TRUE(Keys(L"Return", [&] { return bootPressed == 1; }));
  Quorvane->Add->SetFocus();
  ASSERT_TRUE(Keys(L"Return", [&] { return addPressed == 1; }));
  EXPECT_EQ(bootPressed, 1);
  Quorvane->PageControl->SetActivePage(Quorvane->BootOptions);
  Quorvane->BootSound->SetFocus();
  ASSERT_TRUE(Keys(L"Return", [&] { return bootPressed == 2; }));
}

TEST_F(Keyboard, EscPressesCancelFromAnywhere) {
  Quorvane->IDEVersion->SetFocus();
  ASSERT_TRUE(Keys(L"Escape", [&] { return exitPressed == 1; }));
  Quorvane->Add->SetFocus();
  ASSERT_TRUE(Keys(L"Escape", [&] { return exitPressed == 2; }));
}

TEST_F(Keyboard, TabFollowsTheTabOrder) {
  Quorvane->ActiveProjects->SetFocus();
  // On NormalBoot: ActiveProjects(1) -> Up, Down are disabled -> Add(4) -> Boot(2 on the window).
  ASSERT_TRUE(Keys(L"Tab", [&] { return Quorvane->Add->Focused(); }));
  ASSERT_TRUE(Keys(L"Tab", [&] { return Quorvane->Boot->Focused(); }));
  ASSERT_TRUE(Keys(L"Tab Tab Tab", [&] { return Quorvane->IDEVersion->Focused(); }));
  ASSERT_TRUE(Keys(L"shift+Tab", [&] { return Quorvane->AppExit->Focused(); }));
}

// A focused button in a page that gets disabled hands the focus to the next stop in that
// page's tab order, not to the first one of the page.
TEST_F(Keyboard, AFocusedButtonInAPageThatIsDisabledHandsTheFocusToTheNextStop) {
  Quorvane->ActiveProjects->SetItems({L"通常起動", L"C:\\A.dpr", L"C:\\B.dpr"});
  Quorvane->ActiveProjects->SetItemIndex(1);
  Quorvane->ActiveProjectsClick(nullptr);
  Quorvane->Down->SetFocus();
  ASSERT_TRUE(Quorvane->Down->Focused());
  // The other project goes, as a delete answered in a question does: one project cannot move.
  Quorvane->ActiveProjects->Delete(2);
  Quorvane->ActiveProjectsClick(nullptr);
  ASSERT_FALSE(Quorvane->Down->Enabled());
  ASSERT_TRUE(Quorvane->Delete->Enabled());
  // Down(3) -> Add(4); Delete(0) leads the page and can take the focus, but is not next.
  EXPECT_TRUE(Quorvane->Add->Focused()) << "focus on " << testing::PrintToString(FocusedName());
}
} // namespace
