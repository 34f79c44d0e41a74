// The dialog keys the form leaves to its controls, with real key strokes: arrows move a
// radio group's selection, Ctrl+Tab turns the pages, and the default frame follows the focus;
// a focused control that is disabled or hidden hands the focus on, and Enter and Esc reach
// their buttons when the focus is on the form or nowhere.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "Application.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowTesting.h"

namespace {
class TKeyboardForm : public TForm {
public:
  TKeyboardForm() {
    DesignCaption = L"Dialog keys";
    DesignClientWidth = 300;
    DesignClientHeight = 200;
  }
  const wchar_t* ClassName() const override { return L"TKeyboardTestForm"; }
  TPageControl* Pages = nullptr;
  TRadioGroup* Group = nullptr;
  TButton *Ok = nullptr, *Other = nullptr;

protected:
  void BuildControls() override {
    Pages = Add<TPageControl>();
    Pages->SetDesignBounds(0, 0, 300, 160);
    Pages->TabOrder = 0;
    TTabSheet* first = Pages->AddPage(L"First", 0);
    Pages->AddPage(L"Second", 1);
    Group = first->Add<TRadioGroup>(L"Group");
    Group->SetDesignBounds(8, 8, 150, 100);
    Group->TabOrder = 0;
    Group->SetItems({L"A", L"B", L"C"});
    Group->SetItemIndex(0);
    Ok = Add<TButton>(L"OK");
    Ok->SetDesignBounds(140, 168, 75, 25);
    Ok->TabOrder = 1;
    Ok->Default = true;
    Ok->ShowAsDefault(true);
    Other = Add<TButton>(L"Other");
    Other->SetDesignBounds(220, 168, 75, 25);
    Other->TabOrder = 2;
    Realign();
  }
};

bool WearsDefaultFrame(TButton* b) { return (GetWindowLongW(b->Handle(), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON; }

TEST(DialogKeys, ArrowsCtrlTabAndTheDefaultFrame) {
  TKeyboardForm form;
  form.Create();
  form.ActiveControl = form.Group->Button(0);
  form.Show();
  ASSERT_TRUE(FocusWindow(L"Dialog keys", form.Handle()));
  // Each run's keys are all released before the next run types: xdotool runs are not waited
  // for, and a Ctrl still down from Ctrl+Tab would turn the next Tab into a page turn.
  auto keys = [](const std::wstring& k, const std::function<bool()>& done) {
    const bool taken = SendKeys(k) && PumpUntil(done);
    PumpUntil([] { return GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_TAB) >= 0; });
    PumpFor(200);
    return taken;
  };

  // Down moves the selection and the focus with it; Up past the first wraps to the last.
  EXPECT_TRUE(keys(L"Down", [&] { return form.Group->ItemIndex() == 1 && form.Group->Button(1)->Focused(); }));
  EXPECT_TRUE(keys(L"Up Up", [&] { return form.Group->ItemIndex() == 2 && form.Group->Button(2)->Focused(); }));

  EXPECT_TRUE(keys(L"ctrl+Tab", [&] { return form.Pages->ActivePage() == form.Pages->Page(1); }));
  EXPECT_TRUE(keys(L"ctrl+shift+Tab", [&] { return form.Pages->ActivePage() == form.Pages->Page(0); }));

  // Tab onto another push button: it wears the frame, as Enter would press it; off it, the
  // default button wears it again.
  form.Group->Button(2)->SetFocus();
  EXPECT_TRUE(keys(L"Tab Tab", [&] { return form.Other->Focused(); }));
  EXPECT_TRUE(WearsDefaultFrame(form.Other));
  EXPECT_FALSE(WearsDefaultFrame(form.Ok));
  EXPECT_TRUE(keys(L"Tab", [&] { return form.Pages->Focused(); }));
  EXPECT_TRUE(WearsDefaultFrame(form.Ok));
  EXPECT_FALSE(WearsDefaultFrame(form.Other));
}
} // namespace

namespace {
// A list and three buttons in tab order; the second is the default, the third the cancel one.
class TFocusForm : public TForm {
public:
  TFocusForm() {
    DesignCaption = L"Focus moves on";
    DesignClientWidth = 300;
    DesignClientHeight = 120;
  }
  const wchar_t* ClassName() const override { return L"TFocusTestForm"; }
  // Owned as a question is, so that its owner is active again once it is answered.
  HWND Owner = nullptr;
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    if (Owner) params.WndParent = Owner;
  }
  TListBox* List = nullptr;
  TButton *A = nullptr, *B = nullptr, *C = nullptr;
  int defaultPresses = 0, cancelPresses = 0;

protected:
  void BuildControls() override {
    List = Add<TListBox>(16);
    List->SetDesignBounds(8, 8, 100, 100);
    List->TabOrder = 0;
    int left = 116, order = 1;
    for (auto [button, caption] : {std::pair{&A, L"A"}, {&B, L"B"}, {&C, L"C"}}) {
      *button = Add<TButton>(caption);
      (*button)->SetDesignBounds(left, 80, 56, 25);
      (*button)->TabOrder = order++;
      left += 60;
    }
    B->Default = true;
    B->OnClick = [this](TObject*) { ++defaultPresses; };
    C->Cancel = true;
    C->OnClick = [this](TObject*) { ++cancelPresses; };
  }
};

struct TLeaveCase {
  const char* name;
  TButton* TFocusForm::*focused;
  bool hide; // else disable
  TControl* (*next)(TFocusForm&);
  friend void PrintTo(const TLeaveCase& c, std::ostream* os) { *os << c.name; }
};

class FocusLeaves : public testing::TestWithParam<TLeaveCase> {};

// As in a dialog, the focus goes to the next tab stop, not to nowhere.
TEST_P(FocusLeaves, AControlThatCanNoLongerHoldItForTheNextTabStop) {
  TFocusForm form;
  form.Create();
  form.Show();
  ASSERT_TRUE(FocusWindow(form.Caption(), form.Handle()));
  TButton* focused = form.*GetParam().focused;
  focused->SetFocus();
  ASSERT_TRUE(focused->Focused());
  if (GetParam().hide)
    focused->SetVisible(false);
  else
    focused->SetEnabled(false);
  EXPECT_TRUE(GetParam().next(form)->Focused());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusLeaves,
    testing::Values(TLeaveCase{"Disabled", &TFocusForm::A, false, [](TFocusForm& f) -> TControl* { return f.B; }},
                    TLeaveCase{"Hidden", &TFocusForm::A, true, [](TFocusForm& f) -> TControl* { return f.B; }},
                    TLeaveCase{"LastWraps", &TFocusForm::C, false, [](TFocusForm& f) -> TControl* { return f.List; }}),
    [](const testing::TestParamInfo<TLeaveCase>& info) { return std::string(info.param.name); });

// A button that a question's answer disabled while the question held the focus: when the
// form is active again its focus moves on from that button.
TEST(FocusLeaves, AButtonDisabledDuringAModalQuestion) {
  TFocusForm form;
  form.Create();
  form.Show();
  ASSERT_TRUE(FocusWindow(form.Caption(), form.Handle()));
  form.A->SetFocus();
  TFocusForm question;
  question.DesignCaption = L"Question";
  question.Owner = form.Handle();
  question.Create();
  question.OnShow = [&](TObject*) {
    form.A->SetEnabled(false);
    PostMessageW(question.Handle(), WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(question.ShowModal(), IDCANCEL);
  EXPECT_TRUE(PumpUntil([&] { return form.B->Focused(); })) << "focus on " << GetFocus();
}

struct TNowhereCase {
  const char* name;
  bool onForm; // else on no window at all
  const wchar_t* key;
  int TFocusForm::*presses;
  friend void PrintTo(const TNowhereCase& c, std::ostream* os) { *os << c.name; }
};

class FocusNowhere : public testing::TestWithParam<TNowhereCase> {};

TEST_P(FocusNowhere, EnterAndEscStillReachTheirButtons) {
  TFocusForm form;
  form.Create();
  form.Show();
  ASSERT_TRUE(FocusWindow(form.Caption(), form.Handle()));
  ::SetFocus(GetParam().onForm ? form.Handle() : nullptr);
  ASSERT_TRUE(SendKeys(GetParam().key));
  EXPECT_TRUE(PumpUntil([&] { return form.*GetParam().presses == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusNowhere,
                         testing::Values(TNowhereCase{"EnterOnTheForm", true, L"Return", &TFocusForm::defaultPresses},
                                         TNowhereCase{"EscOnTheForm", true, L"Escape", &TFocusForm::cancelPresses},
                                         TNowhereCase{"EnterNowhere", false, L"Return", &TFocusForm::defaultPresses},
                                         TNowhereCase{"EscNowhere", false, L"Escape", &TFocusForm::cancelPresses}),
                         [](const testing::TestParamInfo<TNowhereCase>& info) { return std::string(info.param.name); });
} // namespace
