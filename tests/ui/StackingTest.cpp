// Controls of a layout stack in creation order where they meet: a later control is seen over
// an earlier one it overlaps, and over an earlier one that grows into it when the window does.
#include <gtest/gtest.h>
#include <windows.h>

#include "Application.h"
#include "Layout.h"
#include "WindowTesting.h"

namespace {
class TStackingForm : public TForm {
public:
  TStackingForm() {
    DesignCaption = L"Stacking";
    DesignClientWidth = 320;
    DesignClientHeight = 240;
    Position = TPosition::poScreenCenter;
  }
  const wchar_t* ClassName() const override { return L"TStackingTestForm"; }
  TButton *Under = nullptr, *Over = nullptr, *Alone = nullptr, *Grows = nullptr, *Below = nullptr;

protected:
  void BuildControls() override;
};

using F = TStackingForm;
constexpr TAnchors LT = akLeft | akTop, All = akLeft | akTop | akRight | akBottom;
// clang-format off
const TLayoutRow<F> Rows[] = {
    {Ctl<&F::Under>, L"Under", nullptr, 10, 10, 100, 40, LT, 0, L"Under", {}},
    {Ctl<&F::Over>, L"Over", nullptr, 60, 30, 100, 40, LT, 1, L"Over", {}},
    {Ctl<&F::Alone>, L"Alone", nullptr, 200, 10, 60, 25, LT, 2, L"Alone", {}},
    {Ctl<&F::Grows>, L"Grows", nullptr, 0, 100, 320, 60, All, 3, L"Grows", {}},
    {Ctl<&F::Below>, L"Below", nullptr, 20, 170, 60, 25, LT, 4, L"Below", {}},
};
// clang-format on

void TStackingForm::BuildControls() { BuildLayout(*this, Rows); }

// The window seen at a point of a control's parent.
HWND SeenAt(const TControl& parent, POINT p) {
  ClientToScreen(parent.Handle(), &p);
  return WindowFromPoint(p);
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST(Stacking, ALaterControlIsSeenOverAnEarlierOneItOverlapsOrThatGrowsIntoIt) {
  // The pointer away from the window, whose buttons would otherwise light up under it.
  SetCursorPos(0, 0);
  TStackingForm* form = nullptr;
  Application().CreateForm(form);
  form->Show();
  PumpFor(200);
  RECT under = form->Under->BoundsRect(), over = form->Over->BoundsRect(), both;
  ASSERT_TRUE(IntersectRect(&both, &under, &over));
  EXPECT_EQ(SeenAt(*form, Centre(both)), form->Over->Handle());
  EXPECT_EQ(SeenAt(*form, Centre(form->Alone->BoundsRect())), form->Alone->Handle());

  // Taller, the window grows the anchored button over the one below it.
  RECT w;
  GetWindowRect(form->Handle(), &w);
  SetWindowPos(form->Handle(), nullptr, 0, 0, w.right - w.left, w.bottom - w.top + DesignToScreen(100),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(200);
  const RECT below = form->Below->BoundsRect(), grown = form->Grows->BoundsRect();
  ASSERT_TRUE(IntersectRect(&both, &below, &grown)) << "the anchored button has grown over the other";
  EXPECT_EQ(SeenAt(*form, Centre(below)), form->Below->Handle());
  Application().DestroyForms();
}
} // namespace
