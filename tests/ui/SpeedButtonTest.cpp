// A speed button draws the face of the window's push buttons; this program has no manifest,
// so they are the classic ones here (the path box's tests see the themed ones).
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "Buttons.h"
#include "Forms.h"
#include "WindowTesting.h"

namespace {
class TButtonForm : public TForm {
public:
  TButtonForm() {
    DesignCaption = L"Speed button test";
    DesignClientWidth = 120;
    DesignClientHeight = 60;
  }
  const wchar_t* ClassName() const override { return L"TButtonForm"; }
};

TEST(SpeedButton, HasThePushButtonFaceRaisedPressedWhileHeldAndDisabled) {
  TButtonForm form;
  form.Create();
  auto* speed = form.Add<TSpeedButton>();
  speed->SetDesignBounds(8, 8, 40, 30);
  // A glyph of a few dark pixels in the middle; the rest is transparent.
  speed->Glyph.SetSize(16, 16);
  RECT dot{7, 7, 9, 9};
  speed->Glyph.Canvas().BrushColor = clBlack;
  speed->Glyph.Canvas().FillRect(dot);
  speed->GlyphChanged();
  RECT r;
  GetClientRect(speed->Handle(), &r);
  HWND real =
      CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, DesignToScreen(60), DesignToScreen(8),
                      r.right, r.bottom, form.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  form.Show();
  PumpFor(100);
  // Where the glyph is, unpressed and (a pixel to the right and down) pressed.
  auto face = [&](std::vector<COLORREF> px) {
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const int u = x - (r.right - 16) / 2, v = y - (r.bottom - 16) / 2;
        if (u >= 7 && u <= 9 && v >= 7 && v <= 9) px[size_t(y * r.right + x)] = CLR_INVALID;
      }
    return px;
  };
  const std::vector<COLORREF> normal = Pixels(real);
  EXPECT_EQ(face(Pixels(speed->Handle())), face(normal));
  // The mouse goes down on it and stays.
  SendMessageW(speed->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(speed->Down());
  SendMessageW(real, BM_SETSTATE, TRUE, 0);
  const std::vector<COLORREF> pressed = Pixels(real);
  EXPECT_NE(pressed, normal);
  EXPECT_EQ(face(Pixels(speed->Handle())), face(pressed));
  SendMessageW(speed->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
  SendMessageW(real, BM_SETSTATE, FALSE, 0);
  speed->SetEnabled(false);
  EnableWindow(real, FALSE);
  EXPECT_EQ(face(Pixels(speed->Handle())), face(Pixels(real)));
  DestroyWindow(real);
}
} // namespace
