#include "ComCtrls.h"

#include <windows.h>
#include <commctrl.h>

TTabSheet::TTabSheet(TControl* parent, const std::wstring& caption) : TControl(parent), TabCaption(caption) {
  CreateHandle(RegisterOwnClass(L"TTabSheet", 0, COLOR_BTNFACE, nullptr), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
               caption);
}

TPageControl::TPageControl(TControl* parent) : TControl(parent) {
  CreateHandle(WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

RECT TPageControl::AlignArea() const {
  // The display area below the tab row, as the layout was designed: the pages come out the
  // same size whatever height the tab row takes with the font.
  RECT r = TControl::AlignArea();
  return {r.left + Scale(4), r.top + Scale(24), r.right - Scale(4), r.bottom - Scale(3)};
}

void TPageControl::DensityChanged() {
  const RECT area = AlignArea();
  for (TTabSheet* page : pages_) page->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

TTabSheet* TPageControl::AddPage(const std::wstring& caption, int imageIndex) {
  const RECT area = AlignArea();
  PlaceNextChild(area.left, area.top, area.right - area.left, area.bottom - area.top);
  auto* page = Add<TTabSheet>(caption);
  page->ImageIndex = imageIndex;
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::wstring text = caption;
  item.pszText = text.data();
  SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size(), LPARAM(&item));
  pages_.push_back(page);
  page->Align = TAlign::alClient;
  if (!active_) SetActivePage(page);
  return page;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page == active_) return;
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == page) SendMessageW(Handle(), TCM_SETCURSEL, i, 0);
  TTabSheet* old = active_;
  active_ = page;
  if (page) {
    SetWindowPos(page->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  }
  if (old) {
    // A hidden page must not keep the focus.
    HWND focus = GetFocus();
    if (focus && IsChild(old->Handle(), focus)) ::SetFocus(Handle());
    old->SetVisible(false);
  }
}

void TPageControl::SelectNextPage(bool forward) {
  if (pages_.empty()) return;
  size_t i = 0;
  while (i < pages_.size() && pages_[i] != active_) ++i;
  const size_t n = pages_.size();
  SetActivePage(pages_[(i + (forward ? 1 : n - 1)) % n]);
  if (OnChange) OnChange(this);
}

LRESULT TPageControl::NotifyEx(NMHDR* header) {
  if (header->code == TCN_SELCHANGE) {
    const int index = int(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
    if (index >= 0 && index < PageCount()) SetActivePage(pages_[size_t(index)]);
    if (OnChange) OnChange(this);
  }
  return 0;
}

bool TPageControl::DialogChar(wchar_t ch) {
  for (TTabSheet* page : pages_) {
    if (IsAccel(ch, page->TabCaption) && CanFocus()) {
      SetActivePage(page);
      if (OnChange) OnChange(this);
      return true;
    }
  }
  return TControl::DialogChar(ch);
}

void TPageControl::CollectTabStops(std::vector<TControl*>& out) {
  if (active_) active_->CollectTabStops(out);
}
