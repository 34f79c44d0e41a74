#pragma once
// Thin wrappers over the standard controls: one line per message where that is all it takes.
#include <windows.h>
#include <commctrl.h>

#include <exception>

#include "Controls.h"
#include "ToolTip.h"

// Text on one line, cut at the right edge, unless WordWrap breaks it into lines.
class TLabel : public TControl {
public:
  TLabel(TControl* parent, const std::wstring& caption);
  TControl* FocusControl = nullptr;
  bool IsLabel() const override { return true; }
  // Only a label with a focus control takes its accelerator: it moves the focus there.
  bool DialogChar(wchar_t ch) override;
  // A label on one line takes the size of its text whenever it is placed, its text changes
  // or its font does; one that wraps keeps the size it is given.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);

protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
  void AdjustBounds();
  bool autoSize_ = true;
  bool wordWrap_ = false;
};

class TButton : public TControl {
public:
  TButton(TControl* parent, const std::wstring& caption);
  bool Default = false; // Enter presses it unless another button has the focus
  bool Cancel = false;  // Esc presses it
  int ModalResult = 0;  // given to the form when clicked: answers a modal question
  TNotifyEvent OnClick;
  void Click();
  bool IsButton() const override { return true; }
  bool DialogChar(wchar_t ch) override;
  bool IsPushButton() const override { return true; }
  bool IsDefault() const override { return Default; }
  bool IsCancel() const override { return Cancel; }
  // Each change of style is a round of messages and a repaint; most moves of the focus change
  // no button's frame.
  void ShowAsDefault(bool on) override {
    const bool now = (GetWindowLongW(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (now != on) SendMessageW(Handle(), BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
  void Press() override { Click(); }

protected:
  void Notify(WORD code) override;
};

class TCheckBox : public TControl {
public:
  TCheckBox(TControl* parent, const std::wstring& caption);
  bool Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool on) { SendMessageW(Handle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
  bool IsButton() const override { return true; }
  bool DialogChar(wchar_t ch) override;
};

// A group box of radio buttons in one column; the selection is ItemIndex (-1: none).
class TRadioGroup : public TControl {
public:
  TRadioGroup(TControl* parent, const std::wstring& caption);
  void SetItems(const std::vector<std::wstring>& items);
  int Count() const { return int(buttons_.size()); }
  int ItemIndex() const { return itemIndex_; }
  // Bounded to -1 .. Count - 1, as the group bounds any index given to it.
  void SetItemIndex(int index);
  TControl* Button(int index) const { return buttons_.at(size_t(index)); }
  bool IsTabStop() const override { return false; }
  void CollectTabStops(std::vector<TControl*>& out) override;
  bool DialogChar(wchar_t ch) override;
  // Arrow keys move the selection between the buttons, as in a dialog.
  bool MoveSelection(TControl* from, int step);
  void ArrangeButtons();
  void DensityChanged() override { ArrangeButtons(); }

protected:
  // The places of count buttons, top to bottom.
  std::vector<RECT> ButtonRects(int count) const;
  void PlaceButtons(const std::vector<RECT>& rows);
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
  friend class TRadioButton;
  std::vector<TControl*> buttons_;
  int itemIndex_ = -1;
};

class TListBox;
using TDrawItemEvent = std::function<void(TListBox* control, int index, const RECT& rect, UINT state)>;
using TItemHintEvent = std::function<std::wstring(TListBox* control, int index)>;

// An owner-drawn list with fixed row height; the texts stay in the control so that screen
// readers can read them, and a copy stays here, so that reading thousands of entries back
// costs no message each.
class TListBox : public TControl {
public:
  TListBox(TControl* parent, int itemHeight);
  int Count() const { return int(items_.size()); }
  std::wstring Item(int index) const;
  void SetItem(int index, const std::wstring& text);
  // Straight to the list's own procedure: a history of thousands of entries is added one by one.
  // EListError when the control refuses the entry (its memory ran out); the entries stay as
  // the control holds them.
  void Add(const std::wstring& text);
  void Delete(int index);
  // Deletes the entries at the indexes in one rebuild of the list: deleting thousands of rows
  // one by one moves every row behind each and kept a window busy for minutes. The selection
  // follows its entry (none where that entry goes), and the rows in sight stay where they can.
  void DeleteItems(std::vector<int> indexes);
  void Exchange(int a, int b);
  void Clear();
  // Around many changes: no redrawing or scroll bar updates until EndUpdate.
  void BeginUpdate() { SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0); }
  void EndUpdate();
  const std::vector<std::wstring>& Items() const { return items_; }
  void SetItems(const std::vector<std::wstring>& items);
  int ItemIndex() const { return int(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)); }
  // Scrolls the entry into sight.
  void SetItemIndex(int index) { SendMessageW(Handle(), LB_SETCURSEL, WPARAM(index), 0); }
  int TopIndex() const { return int(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)); }
  // Prepared for the draw handler: the list's font, and highlight colours on a selected row.
  TCanvas Canvas;
  TNotifyEvent OnClick; // each change of the selection by the user
  TDrawItemEvent OnDrawItem;
  // A double-click on an entry (the first click selected it).
  TNotifyEvent OnDblClick;
  // A key pressed in the list, before the list moves its selection; true when taken.
  std::function<bool(TListBox* sender, UINT vk)> OnKeyDown;
  // The context menu is asked for at a screen point, for the entry at index: by a right-click,
  // which selects the entry under the mouse first (index -1 on the empty part below the rows),
  // or by Shift+F10 or the menu key, for the selected entry.
  std::function<void(TListBox* sender, int index, POINT screen)> OnContextPopup;
  // Files dropped from the shell, in the order it names them, once the list accepts them.
  std::function<void(TListBox* sender, const std::vector<std::wstring>& files)> OnDropFiles;
  void AcceptFiles(bool on);
  // The text that typing matches for an entry (the entry itself when empty): typing selects
  // the next entry whose text starts with what was typed; a pause of a second starts anew.
  std::function<std::wstring(const std::wstring& item)> SearchText;

  // The entry at a point of the client area; -1 for none.
  int ItemAt(POINT client) const;
  RECT ItemRect(int index) const;
  // The tooltip over a row the mouse rests on; empty: none.
  TItemHintEvent OnItemHint;

protected:
  void Notify(WORD code) override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
  // Selects the entry as a user's click does: the click handler runs.
  void UserSelects(int index);
  void TypeToFind(wchar_t ch, DWORD time);
  void DrawItemOnCanvas(const DRAWITEMSTRUCT& item, std::exception_ptr& failed);
  void DensityChanged() override;
  int itemHeight_; // design pixels
  std::vector<std::wstring> items_;
  bool drawFailed_ = false; // a draw handler failed and was shown once
  std::wstring typed_;
  DWORD lastTyped_ = 0;
  LRESULT ListProc(UINT msg, WPARAM wp, LPARAM lp);
  void TrackHint(UINT msg, WPARAM wp, LPARAM lp);
  void HideHint();
  std::unique_ptr<TToolTip> hint_; // made when the mouse first comes
  int hintTop_ = -1;               // the first row in sight when a tip was set; -1: no tip
};

// A drop-down list: the text can only be one of the items.
class TComboBox : public TControl {
public:
  TComboBox(TControl* parent, int height);
  int Count() const { return int(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }
  std::wstring Item(int index) const;
  void Add(const std::wstring& text) { SendMessageW(Handle(), CB_ADDSTRING, 0, LPARAM(text.c_str())); }
  void Clear() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }
  void SetItems(const std::vector<std::wstring>& items);
  int ItemIndex() const { return int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }
  void SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, WPARAM(index), 0); }
  // The selected item's text; empty with nothing selected.
  std::wstring Text() const { return ItemIndex() < 0 ? std::wstring() : Item(ItemIndex()); }
  bool DroppedDown() const { return SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0); }
  bool WantsKey(UINT vk) const override { return (vk == VK_RETURN || vk == VK_ESCAPE) && DroppedDown(); }
  TNotifyEvent OnClick; // each change of the selection by the user

protected:
  void Notify(WORD code) override;
  void DensityChanged() override;

private:
  void FitDroppedWidth();
  int height_; // design pixels
};

// The first item equal to text as a whole, as the system compares text without regard to case;
// -1 when none is.
int IndexOfText(const TComboBox& box, const std::wstring& text);
int IndexOfText(const std::vector<std::wstring>& items, const std::wstring& text);

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TControl {
public:
  explicit TPanel(TControl* parent);
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  int BevelWidth = 1;
  bool IsTabStop() const override { return false; }

protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  RECT AlignArea() const override;
};

class TImage : public TControl {
public:
  explicit TImage(TControl* parent);
  TBitmap Picture;
  bool Stretch = false;
  bool AutoSize = false;
  // Call after loading the picture: sizes the control to it when AutoSize is on, repaints.
  void PictureChanged();
  // A picture keeps its own size at every density.
  void DensityChanged() override;

protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A multi-line edit control; path boxes derive from it and make it one line.
class TCustomMemo : public TControl {
public:
  // Lines scroll sideways (ES_AUTOHSCROLL) unless the style given leaves that out: then they wrap.
  TCustomMemo(TControl* parent, DWORD extraStyle = ES_AUTOHSCROLL);
  std::wstring Text() const { return Caption(); }
  void SetText(const std::wstring& text) { SetCaption(text); }
  bool Modified() const { return SendMessageW(Handle(), EM_GETMODIFY, 0, 0); }
  void SetModified(bool on) { SendMessageW(Handle(), EM_SETMODIFY, on, 0); }
  void SetMaxLength(int chars) { SendMessageW(Handle(), EM_SETLIMITTEXT, WPARAM(chars), 0); }
};
