#include "Graphics.h"

#include <algorithm>
#include <iterator>
#include <set>

COLORREF ColorToRGB(TColor color) {
  if ((unsigned(color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(color & 0xFF);
  // Stored like the IDE's TColor: blue in the high byte, red in the low one, as COLORREF.
  return COLORREF(color);
}

namespace {
const wchar_t* const DesignedFace[] = {L"ＭＳ Ｐゴシック", L"MS PGothic"};
// Closest first: MS UI Gothic shares the designed face's metrics; the IPA and Takao faces
// were drawn to match them; VL's come near; Meiryo and Yu Gothic are wider, Noto wider still.
const wchar_t* const Substitutes[] = {
    L"MS UI Gothic", L"IPAPGothic", L"IPA Pゴシック", L"TakaoPGothic", L"Takao Pゴシック", L"VL PGothic",
    L"VL Pゴシック", L"Meiryo UI",  L"メイリオ",      L"Meiryo",       L"Yu Gothic UI",    L"Noto Sans CJK JP",
};

struct TCaseless {
  bool operator()(const std::wstring& a, const std::wstring& b) const { return lstrcmpiW(a.c_str(), b.c_str()) < 0; }
};
using TFaces = std::set<std::wstring, TCaseless>;

struct TJapaneseFaces {
  TFaces all, proportional;
};

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM param) {
  auto* faces = reinterpret_cast<TJapaneseFaces*>(param);
  if (lf->lfFaceName[0] == L'@') return 1; // the same face set vertically
  faces->all.insert(lf->lfFaceName);
  // The bit's name says the opposite of its meaning: set, the pitch is variable.
  if (tm->tmPitchAndFamily & TMPF_FIXED_PITCH) faces->proportional.insert(lf->lfFaceName);
  return 1;
}

// Empty when the designed face is installed, or when none of the usual ones is: then the
// name stays as it is.
std::wstring ChooseJapaneseFace() {
  TJapaneseFaces faces;
  LOGFONTW lf{};
  lf.lfCharSet = SHIFTJIS_CHARSET;
  TWindowDC dc(nullptr);
  // Asked by name first: listing every face takes Wine milliseconds, and where the designed
  // face is installed that is all there is to know.
  for (const wchar_t* face : DesignedFace) {
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    EnumFontFamiliesExW(dc.get(), &lf, CollectFace, LPARAM(&faces), 0);
    if (faces.all.count(face)) return std::wstring();
  }
  lf.lfFaceName[0] = L'\0';
  EnumFontFamiliesExW(dc.get(), &lf, CollectFace, LPARAM(&faces), 0);
  for (const wchar_t* face : DesignedFace)
    if (faces.all.count(face)) return std::wstring();
  for (const wchar_t* face : Substitutes)
    if (faces.proportional.count(face)) return face;
  return std::wstring();
}
} // namespace

std::wstring ScreenFace(const std::wstring& name) {
  if (std::none_of(std::begin(DesignedFace), std::end(DesignedFace),
                   [&](const wchar_t* face) { return lstrcmpiW(name.c_str(), face) == 0; }))
    return name;
  static const std::wstring chosen = ChooseJapaneseFace();
  return chosen.empty() ? name : chosen;
}

TFont::TFont() = default;

HFONT TFont::Handle() const {
  if (!handle_ || madeName_ != Name || madeHeight_ != Height || madeWeight_ != Weight || madeCharset_ != Charset) {
    LOGFONTW lf{};
    lf.lfHeight = Height;
    lf.lfWeight = Weight;
    lf.lfCharSet = Charset;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, ScreenFace(Name).c_str(), LF_FACESIZE);
    handle_.reset(CreateFontIndirectW(&lf));
    madeName_ = Name;
    madeHeight_ = Height;
    madeWeight_ = Weight;
    madeCharset_ = Charset;
  }
  return handle_.get();
}

void TFont::Assign(const TFont& other) {
  Name = other.Name;
  Height = other.Height;
  Charset = other.Charset;
  Color = other.Color;
  Weight = other.Weight;
}

void TFont::AssignHandle(HFONT font) {
  LOGFONTW lf{};
  if (!GetObjectW(font, sizeof lf, &lf)) return;
  Name = lf.lfFaceName;
  Height = lf.lfHeight;
  Charset = lf.lfCharSet;
  Weight = lf.lfWeight;
}

void TCanvas::Attach(HDC dc) {
  Detach();
  dc_ = dc;
}

void TCanvas::Detach() {
  if (dc_ && oldFont_) SelectObject(dc_, oldFont_);
  oldFont_ = nullptr;
  dc_ = nullptr;
}

void TCanvas::Prepare() {
  HGDIOBJ old = SelectObject(dc_, Font.Handle());
  if (!oldFont_) oldFont_ = old;
  SetTextColor(dc_, ColorToRGB(Font.Color));
  SetBkColor(dc_, ColorToRGB(BrushColor));
  if (!brush_ || brushMade_ != BrushColor) {
    brush_.reset(CreateSolidBrush(ColorToRGB(BrushColor)));
    brushMade_ = BrushColor;
  }
}

void TCanvas::FillRect(const RECT& r) {
  Prepare();
  ::FillRect(dc_, &r, brush_.get());
}

void TCanvas::DrawFocusRect(const RECT& r) {
  Prepare();
  ::DrawFocusRect(dc_, &r);
}

int TCanvas::TextWidth(const std::wstring& text) {
  Prepare();
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
  return size.cx;
}

void TCanvas::DrawText(const std::wstring& text, RECT& r, UINT format) {
  Prepare();
  ::DrawTextW(dc_, text.c_str(), int(text.size()), &r, format);
}

void TCanvas::Draw(int x, int y, HBITMAP bitmap) {
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info)) return;
  TMemoryDC mem(dc_);
  TSelectObject sel(mem.get(), bitmap);
  BitBlt(dc_, x, y, info.bmWidth, info.bmHeight, mem.get(), 0, 0, SRCCOPY);
}

void TBitmap::ReleaseCanvas() {
  canvas_.Detach();
  selected_.reset();
  memDC_.reset();
}

void TBitmap::Adopt(HBITMAP bitmap) {
  ReleaseCanvas();
  bitmap_.reset(bitmap);
  BITMAP info{};
  if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
    width_ = info.bmWidth;
    height_ = std::abs(info.bmHeight);
  } else {
    width_ = height_ = 0;
  }
}

void TBitmap::SetSize(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  Adopt(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  // A new canvas is white, like a fresh sheet.
  Canvas().BrushColor = clWhite;
  RECT r{0, 0, width, height};
  Canvas().FillRect(r);
}

bool TBitmap::LoadFromResource(HINSTANCE instance, int id) {
  Adopt(HBITMAP(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  return !Empty();
}

bool TBitmap::LoadFromFile(const std::wstring& path) {
  Adopt(HBITMAP(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  return !Empty();
}

TCanvas& TBitmap::Canvas() {
  if (!memDC_ && bitmap_) {
    memDC_.emplace(nullptr);
    selected_.emplace(memDC_->get(), bitmap_.get());
    canvas_.Attach(memDC_->get());
  }
  return canvas_;
}

TImageList::TImageList(int width, int height)
    : list_(ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 4, 4)), width_(width), height_(height) {}

int TImageList::AddMasked(HBITMAP bitmap, TColor transparent) {
  return ImageList_AddMasked(list_.get(), bitmap, ColorToRGB(transparent));
}

int TImageList::AddMasked(TBitmap& bitmap, TColor transparent) {
  bitmap.ReleaseCanvas();
  return AddMasked(bitmap.Handle(), transparent);
}

void TImageList::Draw(HDC dc, int x, int y, int index, bool enabled) const {
  if (enabled) {
    ImageList_Draw(list_.get(), index, dc, x, y, ILD_TRANSPARENT);
    return;
  }
  // Saturating would leave black black (a text glyph); the embossed shape is what the
  // system shows for disabled images.
  TScopedIcon icon(ImageList_GetIcon(list_.get(), index, ILD_NORMAL));
  DrawStateW(dc, nullptr, nullptr, LPARAM(icon.get()), 0, x, y, 0, 0, DST_ICON | DSS_DISABLED);
}
