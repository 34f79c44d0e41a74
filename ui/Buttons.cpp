#include "Buttons.h"

#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include "ScopedWin.h"

namespace {
LPCWSTR CursorId(TCursor cursor) {
  switch (cursor) {
  case TCursor::crArrow:
    return IDC_ARROW;
  case TCursor::crIBeam:
    return IDC_IBEAM;
  case TCursor::crHandPoint:
    return IDC_HAND;
  case TCursor::crDefault:
    break;
  }
  return nullptr;
}
// Whether this process's push buttons draw with the visual styles. That takes the common
// controls 6 of a manifest, which no version number tells reliably (under Wine the module
// found by name says 5.81 either way), so a button is asked. -1: not asked yet.
int buttonsThemed = -1;

bool ButtonsThemed() {
  if (buttonsThemed < 0) {
    TScopedWindow probe(CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    buttonsThemed = probe && GetWindowTheme(probe.get()) != nullptr;
  }
  return buttonsThemed;
}
} // namespace

TSpeedButton::TSpeedButton(TControl* parent) : TControl(parent) {
  CreateHandle(RegisterOwnClass(L"TSpeedButton", CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE, nullptr), WS_VISIBLE, 0);
}

void TSpeedButton::Click() {
  if (OnClick) OnClick(this);
}

COLORREF TSpeedButton::GlyphTransparentColor() {
  if (TransparentColor != clNone) return ColorToRGB(TransparentColor);
  return GetPixel(Glyph.Canvas().Handle(), 0, Glyph.Height() - 1);
}

void TSpeedButton::Paint(HDC dc) {
  RECT r;
  GetClientRect(Handle(), &r);
  // The face of a push button, as the other buttons of the window draw it.
  TScopedTheme theme(ButtonsThemed() ? OpenThemeData(Handle(), L"BUTTON") : nullptr);
  if (theme) {
    const int state = !Enabled() ? PBS_DISABLED : Down() ? PBS_PRESSED : PBS_NORMAL;
    if (IsThemeBackgroundPartiallyTransparent(theme.get(), BP_PUSHBUTTON, state))
      DrawThemeParentBackground(Handle(), dc, &r);
    DrawThemeBackground(theme.get(), dc, BP_PUSHBUTTON, state, &r, nullptr);
  } else {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (Down() ? DFCS_PUSHED : 0));
  }
  if (Glyph.Empty()) return;
  HDC glyph = Glyph.Canvas().Handle();
  const COLORREF transparent = GlyphTransparentColor();
  // A copy: adding to an image list blackens the transparent pixels of its source.
  TBitmap copy(Glyph.Width(), Glyph.Height());
  BitBlt(copy.Canvas().Handle(), 0, 0, Glyph.Width(), Glyph.Height(), glyph, 0, 0, SRCCOPY);
  TImageList image(Glyph.Width(), Glyph.Height());
  image.AddMasked(copy, TColor(transparent));
  const int shift = Down() ? 1 : 0;
  image.Draw(dc, (r.right - Glyph.Width()) / 2 + shift, (r.bottom - Glyph.Height()) / 2 + shift, 0, Enabled());
}

LRESULT TSpeedButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case WM_PAINT: {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    Paint(dc);
    EndPaint(Handle(), &ps);
    return 0;
  }
  case WM_ERASEBKGND:
    return 1;
  case WM_SETCURSOR:
    // Answered here: asked first, an edit parent would show its text cursor over us.
    if (LOWORD(lp) == HTCLIENT && Cursor != TCursor::crDefault) {
      ::SetCursor(LoadCursorW(nullptr, CursorId(Cursor)));
      return TRUE;
    }
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    SetCapture(Handle());
    down_ = hot_ = true;
    Invalidate();
    return 0;
  case WM_MOUSEMOVE:
    if (down_) {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT r;
      GetClientRect(Handle(), &r);
      if (PtInRect(&r, p) != hot_) {
        hot_ = !hot_;
        Invalidate();
      }
    }
    return 0;
  case WM_LBUTTONUP:
    if (down_) {
      const bool click = hot_;
      down_ = hot_ = false;
      ReleaseCapture();
      Invalidate();
      if (click) Click();
    }
    return 0;
  case WM_CAPTURECHANGED:
    if (down_ && HWND(lp) != Handle()) {
      down_ = hot_ = false;
      Invalidate();
    }
    break;
  case WM_ENABLE:
    Invalidate();
    break;
  case WM_THEMECHANGED:
    buttonsThemed = -1;
    Invalidate();
    break;
  }
  return TControl::WndProc(msg, wp, lp);
}
