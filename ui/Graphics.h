#pragma once
// Colours, fonts, canvas, bitmaps and image lists over GDI and the common controls.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "ScopedWin.h"

// A colour is either an RGB value or, with the high byte 0xFF, a system colour index.
using TColor = int;
constexpr TColor SysColor(int index) { return TColor(0xFF000000u | unsigned(index)); }
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF; // no colour: a default applies

COLORREF ColorToRGB(TColor color);

// The face a font of this name is made with. The designed Japanese face, where it is not
// installed, becomes the closest installed proportional face that shows Japanese: left to
// the system, it falls back to a fixed-pitch one and captions no longer fit. Decided once.
std::wstring ScreenFace(const std::wstring& name);

// A font description; the handle is made on demand and follows every change.
class TFont {
public:
  TFont();
  std::wstring Name = L"ＭＳ Ｐゴシック";
  int Height = -12; // pixels; negative: character height
  BYTE Charset = SHIFTJIS_CHARSET;
  TColor Color = clWindowText;
  int Weight = FW_NORMAL;
  HFONT Handle() const;
  void Assign(const TFont& other);
  // Takes the description of an existing font handle.
  void AssignHandle(HFONT font);

private:
  mutable TScopedFont handle_;
  mutable std::wstring madeName_;
  mutable int madeHeight_ = 0, madeWeight_ = 0;
  mutable BYTE madeCharset_ = 0;
};

// Drawing on a device context with a brush, a font and a pen, restoring the DC's own
// objects when it is detached.
class TCanvas {
public:
  TCanvas() = default;
  explicit TCanvas(HDC dc) { Attach(dc); }
  ~TCanvas() { Detach(); }
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  void Attach(HDC dc);
  void Detach();
  HDC Handle() const { return dc_; }

  TColor BrushColor = clWhite;
  TFont Font;
  TColor PenColor = clBlack;
  int PenWidth = 1;

  void FillRect(const RECT& r);
  void DrawFocusRect(const RECT& r);
  int TextWidth(const std::wstring& text);
  // DrawText with the canvas's font and font colour.
  void DrawText(const std::wstring& text, RECT& r, UINT format);
  void SetBkMode(int mode) { ::SetBkMode(dc_, mode); }
  void Draw(int x, int y, HBITMAP bitmap);

  // Selects the current font and colours into the DC; done by every drawing call.
  void Prepare();

private:
  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  TScopedBrush brush_;
  TColor brushMade_ = -1;
};

// The canvas draws on dc for this object's life only: however the drawing ends, it lets go of
// the system's device context, the font it selected into it back in place.
class TCanvasScope {
public:
  TCanvasScope(TCanvas& canvas, HDC dc) : canvas_(canvas) { canvas_.Attach(dc); }
  ~TCanvasScope() { canvas_.Detach(); }
  TCanvasScope(const TCanvasScope&) = delete;
  TCanvasScope& operator=(const TCanvasScope&) = delete;

private:
  TCanvas& canvas_;
};

// A device-independent 24-bit bitmap with a canvas of its own.
class TBitmap {
public:
  TBitmap() = default;
  TBitmap(int width, int height) { SetSize(width, height); }
  ~TBitmap() { ReleaseCanvas(); }
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  void SetSize(int width, int height);
  bool LoadFromResource(HINSTANCE instance, int id);
  bool LoadFromFile(const std::wstring& path);
  HBITMAP Handle() const { return bitmap_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return !bitmap_; }
  // A memory DC with the bitmap selected, for drawing on it.
  TCanvas& Canvas();
  // Frees that DC: a bitmap selected into one DC reads as black everywhere else (image
  // lists). The next Canvas() call makes a new one with the same font and colours.
  void ReleaseCanvas();

private:
  void Adopt(HBITMAP bitmap);
  TScopedBitmap bitmap_;
  int width_ = 0, height_ = 0;
  // The canvas's DC and the bitmap selected into it, while there is a canvas; the canvas goes
  // first, then the selection, then the DC.
  std::optional<TMemoryDC> memDC_;
  std::optional<TSelectObject> selected_;
  TCanvas canvas_;
};

// A list of equal-sized images with transparency masks.
class TImageList {
public:
  TImageList(int width, int height);
  HIMAGELIST Handle() const { return list_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return ImageList_GetImageCount(list_.get()); }
  // Adds the bitmap's images; pixels of the given colour become transparent (and, in the
  // bitmap, black).
  int AddMasked(HBITMAP bitmap, TColor transparent);
  int AddMasked(TBitmap& bitmap, TColor transparent);
  // Draws with the mask; the disabled look is the system's: the image's shape embossed.
  void Draw(HDC dc, int x, int y, int index, bool enabled = true) const;

private:
  TScopedImageList list_;
  int width_, height_;
};
