// The reference button looks like the window's other buttons: the face of a push button,
// raised, pressed in while the mouse holds it, and greyed with the control.
#include <windows.h>

#include <vector>

#include "PathEditFixture.h"

namespace {
// A plain window in the colour of the brush in its user data, also behind the corners of
// its buttons.
LRESULT CALLBACK BackgroundProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  HBRUSH brush = HBRUSH(GetWindowLongPtrW(w, GWLP_USERDATA));
  if (msg == WM_CTLCOLORBTN && brush) return LRESULT(brush);
  if (msg == WM_ERASEBKGND && brush) {
    RECT r;
    GetClientRect(w, &r);
    FillRect(HDC(wp), &r, brush);
    return 1;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

const wchar_t* BackgroundClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BackgroundProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QvBackground";
  RegisterClassW(&wc);
  return wc.lpszClassName;
}

enum class TState { Normal, Held, Disabled };

class ReferButton : public PathEdit {
protected:
  void SetUp() override {
    PathEdit::SetUp();
    // The plain edit, empty: nothing of the painted path over the real button below.
    edit->SetCustomDraw(false);
    edit->OnReferTo = [](TObject*, bool& inherit) { inherit = false; };
    button = edit->ReferButton()->Handle();
    // What the face must look like: a real push button of the same size on the background
    // the edit shows around its own. (Inside a real edit the edit paints over it.)
    RECT b;
    GetClientRect(button, &b);
    const RECT e = edit->BoundsRect();
    other = CreateWindowExW(0, BackgroundClass(), L"", WS_CHILD | WS_VISIBLE, e.left + DesignToScreen(100),
                            e.bottom + DesignToScreen(16), 3 * b.right, b.bottom, form->Handle(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    real = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, b.right, 0, b.right, b.bottom,
                           other, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(FocusForm());
    // Keep the pointer off both buttons: a button under it may light up.
    ASSERT_TRUE(Xdotool(L"mousemove 0 0"));
    PumpFor(300);
  }
  void TearDown() override {
    Xdotool(L"mouseup 1");
    PumpFor(200);
    DestroyWindow(other);
    PathEdit::TearDown();
  }
  // Puts the real button on the edit's background as the screen shows it left of the button.
  void MatchBackground() {
    HDC dc = GetDC(edit->Handle());
    background.reset(CreateSolidBrush(GetPixel(dc, 1, 1)));
    ReleaseDC(edit->Handle(), dc);
    SetWindowLongPtrW(other, GWLP_USERDATA, LONG_PTR(background.get()));
    RedrawWindow(other, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  // The face of the reference button where its glyph's picture leaves it free (the white it
  // is drawn on, which the standard picture shares with its paper); the glyph sits centred,
  // a pixel further right and down while pressed. Greyed, the system draws its shape twice,
  // the second a pixel right and down.
  std::vector<COLORREF> Face(const std::vector<COLORREF>& px, TState state) {
    RECT r;
    GetClientRect(button, &r);
    TBitmap& glyph = edit->ReferButton()->Glyph;
    HDC g = glyph.Canvas().Handle();
    const COLORREF transparent = RGB(255, 255, 255); // the path box draws its glyphs on white
    const int shift = state == TState::Held;
    const int gx = (r.right - glyph.Width()) / 2 + shift, gy = (r.bottom - glyph.Height()) / 2 + shift;
    auto inked = [&](int u, int v) {
      return u >= 0 && v >= 0 && u < glyph.Width() && v < glyph.Height() && GetPixel(g, u, v) != transparent;
    };
    std::vector<COLORREF> face = px;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const int u = x - gx, v = y - gy;
        if (inked(u, v) || (state == TState::Disabled && inked(u - 1, v - 1)))
          face[size_t(y * r.right + x)] = CLR_INVALID;
      }
    return face;
  }
  std::vector<COLORREF> RealFace(const std::vector<COLORREF>& mask) {
    std::vector<COLORREF> px = Pixels(real);
    for (size_t i = 0; i < px.size(); ++i)
      if (mask[i] == CLR_INVALID) px[i] = CLR_INVALID;
    return px;
  }
  HWND button = nullptr, other = nullptr, real = nullptr;
  TScopedBrush background;
};

TEST_F(ReferButton, FaceLooksLikeAPushButtonNormalHeldAndDisabled) {
  // The text glyph leaves most of the face free; the standard picture, drawn on white, fills
  // its square to the corners.
  for (TReferType type : {rtDot, rtShowOpen}) {
    edit->SetReferType(type);
    edit->SetEnabled(true);
    EnableWindow(real, TRUE);
    std::vector<COLORREF> realNormal;
    for (TState state : {TState::Normal, TState::Held, TState::Disabled}) {
      SCOPED_TRACE(testing::Message() << "type " << int(type) << ", state " << int(state));
      if (state == TState::Held) {
        ASSERT_TRUE(ClickAt(ScreenCentre(edit->ReferButton()), L"mousedown 1"));
        ASSERT_TRUE(PumpUntil([&] { return edit->ReferButton()->Down(); }));
        SendMessageW(real, BM_SETSTATE, TRUE, 0);
      }
      if (state == TState::Disabled) {
        ASSERT_TRUE(Xdotool(L"mouseup 1"));
        ASSERT_TRUE(PumpUntil([&] { return !edit->ReferButton()->Down(); }));
        SendMessageW(real, BM_SETSTATE, FALSE, 0);
        edit->SetEnabled(false);
        EnableWindow(real, FALSE);
      }
      PumpFor(100);
      MatchBackground();
      const std::vector<COLORREF> face = Face(Pixels(button), state);
      EXPECT_EQ(face, RealFace(face));
      if (state == TState::Normal) realNormal = Pixels(real);
      if (state == TState::Held) {
        EXPECT_NE(Pixels(real), realNormal) << "a held button looks pressed in";
      }
    }
  }
}
} // namespace
