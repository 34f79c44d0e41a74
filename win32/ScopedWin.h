#pragma once
// RAII for the handles we own: each closes exactly once, none can be copied.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>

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
struct TGlobalTraits {
  static HGLOBAL Invalid() { return nullptr; }
  static void Close(HGLOBAL h) { GlobalFree(h); }
};
struct TMenuTraits {
  static HMENU Invalid() { return nullptr; }
  static void Close(HMENU h) { DestroyMenu(h); }
};
struct TImageListTraits {
  static HIMAGELIST Invalid() { return nullptr; }
  static void Close(HIMAGELIST h) { ImageList_Destroy(h); }
};
struct TThemeTraits {
  static HTHEME Invalid() { return nullptr; }
  static void Close(HTHEME h) { CloseThemeData(h); }
};
struct TFindTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { FindClose(h); }
};
// A drop from the shell is finished once its receiver is done with it, also when that fails.
struct TDropTraits {
  static HDROP Invalid() { return nullptr; }
  static void Close(HDROP h) { DragFinish(h); }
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
using TScopedGlobal = TScoped<HGLOBAL, TGlobalTraits>;
using TScopedMenu = TScoped<HMENU, TMenuTraits>;
using TScopedImageList = TScoped<HIMAGELIST, TImageListTraits>;
using TScopedTheme = TScoped<HTHEME, TThemeTraits>;
using TScopedFind = TScoped<HANDLE, TFindTraits>;
using TScopedDrop = TScoped<HDROP, TDropTraits>;

// A window's DC from GetDC, released to that window; the screen's for no window.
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

// The clipboard, opened for the scope. Another program may hold it for a moment; asking again
// a few times is what users expect of a copy or a paste that is not refused at once.
class TOpenClipboard {
public:
  explicit TOpenClipboard(HWND owner) {
    for (int i = 0; i < 5 && !(open_ = OpenClipboard(owner)); ++i) Sleep(20);
  }
  ~TOpenClipboard() {
    if (open_) CloseClipboard();
  }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;
  explicit operator bool() const { return open_; }

private:
  bool open_ = false;
};

// A global memory block locked for the scope; get() is nullptr when the lock failed.
class TGlobalLock {
public:
  explicit TGlobalLock(HGLOBAL memory) : memory_(memory), p_(memory ? GlobalLock(memory) : nullptr) {}
  ~TGlobalLock() {
    if (p_) GlobalUnlock(memory_);
  }
  TGlobalLock(const TGlobalLock&) = delete;
  TGlobalLock& operator=(const TGlobalLock&) = delete;
  void* get() const { return p_; }

private:
  HGLOBAL memory_;
  void* p_;
};
