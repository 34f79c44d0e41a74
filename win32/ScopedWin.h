#pragma once
// RAII for the handles we own: each closes exactly once, none can be copied.
#include <windows.h>

#include <utility>

template <class T, class Traits> class TScoped {
public:
  TScoped() = default;
  explicit TScoped(T h) : h_(h) {}
  TScoped(TScoped&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
  TScoped& operator=(TScoped&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, Traits::Invalid()));
    return *this;
  }
  TScoped(const TScoped&) = delete;
  TScoped& operator=(const TScoped&) = delete;
  ~TScoped() { reset(); }

  T get() const { return h_; }
  explicit operator bool() const { return h_ != Traits::Invalid(); }
  void reset(T h = Traits::Invalid()) {
    if (h_ != Traits::Invalid()) Traits::Close(h_);
    h_ = h;
  }
  T release() { return std::exchange(h_, Traits::Invalid()); }
  // For APIs that return the handle through a pointer.
  T* put() {
    reset();
    return &h_;
  }

private:
  T h_ = Traits::Invalid();
};

struct THandleTraits {
  static HANDLE Invalid() { return nullptr; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct TFileHandleTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct TKeyTraits {
  static HKEY Invalid() { return nullptr; }
  static void Close(HKEY h) { RegCloseKey(h); }
};
template <class G> struct TGdiTraits {
  static G Invalid() { return nullptr; }
  static void Close(G h) { DeleteObject(h); }
};
struct TWindowTraits {
  static HWND Invalid() { return nullptr; }
  static void Close(HWND h) { DestroyWindow(h); }
};
struct TIconTraits {
  static HICON Invalid() { return nullptr; }
  static void Close(HICON h) { DestroyIcon(h); }
};

using TScopedHandle = TScoped<HANDLE, THandleTraits>;
using TScopedFile = TScoped<HANDLE, TFileHandleTraits>;
using TScopedKey = TScoped<HKEY, TKeyTraits>;
using TScopedBitmap = TScoped<HBITMAP, TGdiTraits<HBITMAP>>;
using TScopedFont = TScoped<HFONT, TGdiTraits<HFONT>>;
using TScopedBrush = TScoped<HBRUSH, TGdiTraits<HBRUSH>>;
using TScopedPen = TScoped<HPEN, TGdiTraits<HPEN>>;
using TScopedWindow = TScoped<HWND, TWindowTraits>;
using TScopedIcon = TScoped<HICON, TIconTraits>;

// A window's DC from GetDC, released to that window.
class TWindowDC {
public:
  explicit TWindowDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
  ~TWindowDC() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC get() const { return dc_; }

private:
  HWND wnd_;
  HDC dc_;
};

// A memory DC from CreateCompatibleDC.
class TMemoryDC {
public:
  explicit TMemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
  ~TMemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  HDC get() const { return dc_; }

private:
  HDC dc_;
};

// Selects a GDI object into a DC for the scope and puts the old one back.
class TSelectObject {
public:
  TSelectObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~TSelectObject() { SelectObject(dc_, old_); }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

private:
  HDC dc_;
  HGDIOBJ old_;
};
