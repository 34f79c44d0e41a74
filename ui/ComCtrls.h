#pragma once
// Page control with tab sheets, over the common tab control.
#include "Controls.h"

class TTabSheet : public TControl {
public:
  TTabSheet(TControl* parent, const std::wstring& caption);
  int ImageIndex = -1;
  bool IsTabStop() const override { return false; }
  std::wstring TabCaption;
};

class TPageControl : public TControl {
public:
  explicit TPageControl(TControl* parent);
  // Adds a page; pages take their place and size from the control's display area.
  TTabSheet* AddPage(const std::wstring& caption, int imageIndex);
  int PageCount() const { return int(pages_.size()); }
  TTabSheet* Page(int index) const { return pages_.at(size_t(index)); }
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* page);
  TNotifyEvent OnChange;
  // Tab captions take an accelerator before the controls on the pages.
  bool DialogChar(wchar_t ch) override;
  void CollectTabStops(std::vector<TControl*>& out) override;
  void SelectNextPage(bool forward);
  bool CtrlTab(bool forward) override {
    SelectNextPage(forward);
    return true;
  }

protected:
  LRESULT NotifyEx(NMHDR* header) override;
  RECT AlignArea() const override;
  // The pages take the display area at the new density, as when they were added.
  void DensityChanged() override;

private:
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};
