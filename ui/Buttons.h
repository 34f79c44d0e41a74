#pragma once
// The speed button: a small flat button with a glyph and no focus of its own, so that it can
// sit inside another control (a path box's reference button) without taking the keyboard.
#include "Controls.h"

// The mouse pointer over a control; crDefault leaves it to the parent and the window class.
enum class TCursor { crDefault, crArrow, crIBeam, crHandPoint };

class TSpeedButton : public TControl {
public:
  explicit TSpeedButton(TControl* parent);
  // Shown centred, pixels of TransparentColor left out. Call GlyphChanged after drawing on it.
  TBitmap Glyph;
  // clNone: the colour of the glyph's bottom-left pixel, which a picture filling its square
  // may cover.
  TColor TransparentColor = clNone;
  COLORREF GlyphTransparentColor();
  TCursor Cursor = TCursor::crDefault;
  TNotifyEvent OnClick;
  void GlyphChanged() { Invalidate(); }
  void Click();
  bool IsTabStop() const override { return false; }
  // Pressed in: the mouse went down on it and is still over it.
  bool Down() const { return down_ && hot_; }

protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
  void Paint(HDC dc);
  bool down_ = false; // the mouse went down here and is captured
  bool hot_ = false;  // the captured mouse is over the button
};
