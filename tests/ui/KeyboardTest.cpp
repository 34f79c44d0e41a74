// The dialog keys the form leaves to its controls, with real key strokes: arrows move a
// radio group's selection, Ctrl+Tab turns the pages, and the default frame follows the focus.
#include <gtest/gtest.h>
#include <windows.h>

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
  auto keys = [](const std::wstring& k, const std::function<bool()>& done) { return SendKeys(k) && PumpUntil(done); };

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
