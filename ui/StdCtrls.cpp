#include "StdCtrls.h"

#include <windowsx.h>

#include <algorithm>

#include "DroppedFiles.h"
#include "Errors.h"
#include "Forms.h"
#include "ScopedWin.h"
#include "TypeToFind.h"

TLabel::TLabel(TControl* parent, const std::wstring& caption) : TControl(parent) {
  // One line, cut at the right edge: a wrapped remainder would fall below a label one line
  // high and vanish, and with it the accelerator at the end.
  CreateHandle(L"STATIC", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, caption);
}

bool TLabel::DialogChar(wchar_t ch) {
  if (!FocusControl || !Enabled() || !IsAccel(ch, Caption()) || !FocusControl->CanFocus()) return false;
  FocusControl->SetFocus();
  return true;
}

void TLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool on) {
  wordWrap_ = on;
  const LONG style = GetWindowLongW(Handle(), GWL_STYLE) & ~LONG(SS_TYPEMASK);
  SetWindowLongW(Handle(), GWL_STYLE, style | (on ? SS_LEFT : SS_LEFTNOWORDWRAP));
  Invalidate();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!autoSize_ || wordWrap_ || !Handle()) return;
  // An empty label keeps the height of a line.
  const std::wstring text = Caption().empty() ? L" " : Caption();
  RECT r{};
  {
    TWindowDC dc(Handle());
    TSelectObject sel(dc.get(), HGDIOBJ(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
    const UINT prefix = (GetWindowLongW(Handle(), GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    DrawTextW(dc.get(), text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS | prefix);
  }
  const RECT b = BoundsRect();
  if (b.right - b.left != r.right || b.bottom - b.top != r.bottom) SetBounds(b.left, b.top, r.right, r.bottom);
}

LRESULT TLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = TControl::WndProc(msg, wp, lp);
  if (msg == WM_SETTEXT || msg == WM_SETFONT || msg == WM_SIZE) AdjustBounds();
  return result;
}

TButton::TButton(TControl* parent, const std::wstring& caption) : TControl(parent) {
  CreateHandle(L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, caption);
}

void TButton::Click() {
  if (ModalResult != 0)
    if (TForm* form = Form()) form->ModalResult = ModalResult;
  if (OnClick) OnClick(this);
}

void TButton::Notify(WORD code) {
  if (code == BN_CLICKED) Click();
}

bool TButton::DialogChar(wchar_t ch) {
  if (!IsAccel(ch, Caption()) || !CanFocus()) return false;
  Click();
  return true;
}

TCheckBox::TCheckBox(TControl* parent, const std::wstring& caption) : TControl(parent) {
  CreateHandle(L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, caption);
}

bool TCheckBox::DialogChar(wchar_t ch) {
  if (!IsAccel(ch, Caption()) || !CanFocus()) return false;
  SetFocus();
  if (Focused()) SetChecked(!Checked());
  return true;
}

namespace {
// The radio buttons of a group: clicks select through the group, so that the group's
// ItemIndex is the one truth.
class TRadioButton : public TControl {
public:
  TRadioButton(TControl* parent, const std::wstring& caption) : TControl(parent) {
    CreateHandle(L"BUTTON", WS_VISIBLE | BS_RADIOBUTTON, 0, caption);
  }
  bool IsButton() const override { return true; }
  bool DialogChar(wchar_t) override { return false; }
  bool ArrowKey(int step) override { return static_cast<TRadioGroup*>(Parent())->MoveSelection(this, step); }

protected:
  void Notify(WORD code) override {
    if (code != BN_CLICKED) return;
    auto* group = static_cast<TRadioGroup*>(Parent());
    for (int i = 0; i < group->Count(); ++i)
      if (group->Button(i) == this) group->SetItemIndex(i);
  }
};
} // namespace

TRadioGroup::TRadioGroup(TControl* parent, const std::wstring& caption) : TControl(parent) {
  CreateHandle(L"BUTTON", WS_VISIBLE | BS_GROUPBOX, WS_EX_CONTROLPARENT, caption);
}

void TRadioGroup::SetItems(const std::vector<std::wstring>& items) {
  const std::vector<RECT> rows = ButtonRects(int(buttons_.size() + items.size()));
  PlaceButtons(rows);
  for (const auto& text : items) {
    const RECT& r = rows[buttons_.size()];
    PlaceNextChild(r.left, r.top, r.right - r.left, r.bottom - r.top);
    buttons_.push_back(Add<TRadioButton>(text));
  }
  SetItemIndex(itemIndex_);
}

std::vector<RECT> TRadioGroup::ButtonRects(int count) const {
  std::vector<RECT> rows;
  if (count == 0) return rows;
  // One column, the rows sharing what the caption leaves, as the IDE's radio group does.
  TEXTMETRICW tm{};
  {
    TWindowDC dc(Handle());
    TSelectObject sel(dc.get(), HGDIOBJ(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc.get(), &tm);
  }
  const int width = ClientWidth() - 10;
  const int free = ClientHeight() - tm.tmHeight - 5;
  const int rowHeight = free / count;
  const int topMargin = tm.tmHeight + 1 + (free % count) / 2;
  for (int i = 0; i < count; ++i)
    rows.push_back({8, topMargin + i * rowHeight, 8 + width, topMargin + (i + 1) * rowHeight});
  return rows;
}

void TRadioGroup::PlaceButtons(const std::vector<RECT>& rows) {
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->SetBounds(rows[i].left, rows[i].top, rows[i].right - rows[i].left, rows[i].bottom - rows[i].top);
}

void TRadioGroup::ArrangeButtons() { PlaceButtons(ButtonRects(Count())); }

LRESULT TRadioGroup::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // A group box paints only its frame, and the page behind clips it out: the inside is ours
  // to clear, or another page's pixels would show through.
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(HDC(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  return TControl::WndProc(msg, wp, lp);
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1) index = -1;
  if (index >= Count()) index = Count() - 1;
  itemIndex_ = index;
  // A radio button's check also sets its tab stop, a change of style each time (a round of
  // messages under Wine): only the buttons whose check changes are told.
  for (int i = 0; i < Count(); ++i) {
    HWND button = buttons_[size_t(i)]->Handle();
    const WPARAM state = i == index ? BST_CHECKED : BST_UNCHECKED;
    if (WPARAM(SendMessageW(button, BM_GETCHECK, 0, 0)) != state) SendMessageW(button, BM_SETCHECK, state, 0);
  }
}

void TRadioGroup::CollectTabStops(std::vector<TControl*>& out) {
  if (buttons_.empty()) return;
  out.push_back(itemIndex_ >= 0 ? buttons_[size_t(itemIndex_)] : buttons_.front());
}

bool TRadioGroup::DialogChar(wchar_t ch) {
  if (!IsAccel(ch, Caption()) || !CanFocus() || buttons_.empty()) return false;
  (itemIndex_ >= 0 ? buttons_[size_t(itemIndex_)] : buttons_.front())->SetFocus();
  return true;
}

bool TRadioGroup::MoveSelection(TControl* from, int step) {
  for (int i = 0; i < Count(); ++i) {
    if (buttons_[size_t(i)] != from) continue;
    const int next = (i + step + Count()) % Count();
    buttons_[size_t(next)]->SetFocus();
    SetItemIndex(next);
    return true;
  }
  return false;
}

TListBox::TListBox(TControl* parent, int itemHeight) : TControl(parent), itemHeight_(itemHeight) {
  CreateHandle(L"LISTBOX",
               WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                   LBS_NOINTEGRALHEIGHT,
               WS_EX_CLIENTEDGE);
  TListBox::DensityChanged();
}

void TListBox::DensityChanged() { SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, Scale(itemHeight_)); }

// The style alone takes the drops: DragAcceptFiles would load the shell at start-up.
void TListBox::AcceptFiles(bool on) {
  const LONG style = GetWindowLongW(Handle(), GWL_EXSTYLE);
  SetWindowLongW(Handle(), GWL_EXSTYLE, on ? style | WS_EX_ACCEPTFILES : style & ~WS_EX_ACCEPTFILES);
}

namespace {
[[noreturn]] void RaiseIndexError(int index) {
  throw EListError(FormatText(L"リストのインデックスが範囲を超えています (%d)", index));
}

// The list control refused an entry (its memory ran out): the copy here stays as the rows are.
[[noreturn]] void RaiseAddError(const std::wstring& text) {
  throw EListError(L"一覧に項目を追加できません: " + text);
}
} // namespace

std::wstring TListBox::Item(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return items_[size_t(index)];
}

void TListBox::Add(const std::wstring& text) {
  const LRESULT row = DefaultProc(LB_ADDSTRING, 0, LPARAM(text.c_str()));
  if (row == LB_ERR || row == LB_ERRSPACE) RaiseAddError(text);
  items_.push_back(text);
}

void TListBox::SetItem(int index, const std::wstring& text) {
  const int selected = ItemIndex();
  Delete(index);
  const LRESULT row = SendMessageW(Handle(), LB_INSERTSTRING, WPARAM(index), LPARAM(text.c_str()));
  if (row == LB_ERR || row == LB_ERRSPACE) RaiseAddError(text);
  items_.insert(items_.begin() + index, text);
  if (selected == index) SetItemIndex(index);
}

void TListBox::Delete(int index) {
  if (index < 0 || index >= Count() || SendMessageW(Handle(), LB_DELETESTRING, WPARAM(index), 0) == LB_ERR)
    RaiseIndexError(index);
  items_.erase(items_.begin() + index);
}

void TListBox::DeleteItems(std::vector<int> indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  if (indexes.empty()) return;
  if (indexes.front() < 0 || indexes.back() >= Count())
    RaiseIndexError(indexes.front() < 0 ? indexes.front() : indexes.back());
  const int selected = ItemIndex(), top = TopIndex();
  std::vector<std::wstring> kept;
  kept.reserve(items_.size() - indexes.size());
  int keptSelected = -1, keptTop = -1;
  auto gone = indexes.begin();
  for (int i = 0; i < Count(); ++i) {
    if (gone != indexes.end() && *gone == i) {
      ++gone;
      continue;
    }
    if (i == selected) keptSelected = int(kept.size());
    if (i >= top && keptTop < 0) keptTop = int(kept.size());
    kept.push_back(std::move(items_[size_t(i)]));
  }
  BeginUpdate();
  Clear();
  items_.reserve(kept.size());
  for (const auto& text : kept) Add(text);
  SetItemIndex(keptSelected);
  SendMessageW(Handle(), LB_SETTOPINDEX, WPARAM(keptTop >= 0 ? keptTop : std::max(Count() - 1, 0)), 0);
  EndUpdate();
}

void TListBox::Exchange(int a, int b) {
  const std::wstring ta = Item(a), tb = Item(b);
  SetItem(a, tb);
  SetItem(b, ta);
}

void TListBox::Clear() {
  SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
  items_.clear();
}

void TListBox::EndUpdate() {
  SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
  Invalidate();
}

void TListBox::SetItems(const std::vector<std::wstring>& items) {
  // Drawn again also when an entry is refused, with the entries that made it.
  struct TUpdate {
    TListBox& list;
    explicit TUpdate(TListBox& l) : list(l) { list.BeginUpdate(); }
    ~TUpdate() { list.EndUpdate(); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;
  } update(*this);
  Clear();
  items_.reserve(items.size());
  for (const auto& text : items) Add(text);
}

void TListBox::Notify(WORD code) {
  if (code == LBN_SELCHANGE && OnClick) OnClick(this);
  if (code == LBN_DBLCLK && OnDblClick) {
    // The list reports a double-click below its last entry too.
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(Handle(), &at);
    if (ItemAt(at) >= 0) OnDblClick(this);
  }
}

int TListBox::ItemAt(POINT client) const {
  RECT r;
  GetClientRect(Handle(), &r);
  if (!PtInRect(&r, client)) return -1;
  // By the fixed row height: LB_ITEMFROMPOINT answers in 16 bits, and a history can be longer.
  const int height = int(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
  const int index = height > 0 ? int(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)) + client.y / height : -1;
  return index < Count() ? index : -1;
}

RECT TListBox::ItemRect(int index) const {
  RECT r{};
  SendMessageW(Handle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
  return r;
}

void TListBox::UserSelects(int index) {
  if (index == ItemIndex()) return;
  SetItemIndex(index);
  if (OnClick) OnClick(this);
}

void TListBox::TypeToFind(wchar_t ch, DWORD time) {
  if (time - lastTyped_ > 1000) typed_.clear();
  lastTyped_ = time;
  typed_ += ch;
  std::vector<std::wstring> texts;
  texts.reserve(items_.size());
  for (const auto& item : items_) texts.push_back(SearchText ? SearchText(item) : item);
  if (const int found = FindTyped(texts, ItemIndex(), typed_); found >= 0) UserSelects(found);
}

LRESULT TListBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = ListProc(msg, wp, lp);
  // Rows that scroll under a resting mouse (End, a search, a new selection) leave its tip over
  // another row; the next move of the mouse finds the row now under it.
  switch (msg) {
  case WM_KEYDOWN:
  case WM_CHAR:
  case WM_VSCROLL:
  case LB_SETCURSEL:
  case LB_SETTOPINDEX:
  case LB_DELETESTRING:
  case LB_RESETCONTENT:
    if (hintTop_ >= 0 && TopIndex() != hintTop_) HideHint();
  }
  return result;
}

LRESULT TListBox::ListProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (OnItemHint && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) TrackHint(msg, wp, lp);
  switch (msg) {
  case WM_KEYDOWN:
    if (OnKeyDown && OnKeyDown(this, UINT(wp))) return 0;
    break;
  case WM_CHAR:
    // The list's own search looks at the whole text, and every entry here starts with a drive.
    if (wp >= L' ') {
      TypeToFind(wchar_t(wp), DWORD(GetMessageTime()));
      return 0;
    }
    break;
  case WM_RBUTTONDOWN:
    if (const int index = ItemAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); index >= 0) UserSelects(index);
    SetFocus();
    break;
  case WM_CONTEXTMENU: {
    if (!OnContextPopup) break;
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    int index = ItemIndex();
    if (at.x == -1 && at.y == -1) {
      // From the keyboard: at the selected entry, else at the list's corner.
      const RECT r = index >= 0 ? ItemRect(index) : RECT{};
      at = {r.left + 8, r.bottom};
      ClientToScreen(Handle(), &at);
    } else {
      // From the mouse: for the row under it, none on the empty part below the rows.
      POINT client = at;
      ScreenToClient(Handle(), &client);
      index = ItemAt(client);
    }
    OnContextPopup(this, index, at);
    return 0;
  }
  case WM_DROPFILES: {
    const TScopedDrop drop{HDROP(wp)};
    if (OnDropFiles) OnDropFiles(this, DroppedFiles(drop.get()));
    return 0;
  }
  }
  return TControl::WndProc(msg, wp, lp);
}

bool TListBox::DrawItem(const DRAWITEMSTRUCT& item) {
  std::exception_ptr failed;
  {
    const TCanvasScope scope(Canvas, item.hDC);
    DrawItemOnCanvas(item, failed);
  }
  // Shown once: a box opened inside the drawing uncovers the list, which draws again, fails
  // again and would open the next box behind it.
  if (failed) std::rethrow_exception(failed);
  return true;
}

void TListBox::DrawItemOnCanvas(const DRAWITEMSTRUCT& item, std::exception_ptr& failed) {
  Canvas.Font.AssignHandle(HFONT(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
  Canvas.Font.Color = clWindowText;
  Canvas.BrushColor = clWindow;
  const bool selected = int(item.itemID) >= 0 && (item.itemState & ODS_SELECTED);
  if (selected) {
    Canvas.BrushColor = clHighlight;
    Canvas.Font.Color = clHighlightText;
  }
  bool drawn = false;
  if (int(item.itemID) >= 0 && OnDrawItem) {
    try {
      OnDrawItem(this, int(item.itemID), item.rcItem, item.itemState);
      drawn = true;
    } catch (...) {
      if (!drawFailed_) failed = std::current_exception();
      drawFailed_ = true;
    }
  }
  if (!drawn) {
    Canvas.FillRect(item.rcItem);
    // Where the handler failed, the entry is still there to read.
    if (int(item.itemID) >= 0 && size_t(item.itemID) < items_.size()) {
      RECT r = item.rcItem;
      r.left += 2;
      Canvas.DrawText(items_[item.itemID], r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

void TListBox::TrackHint(UINT msg, WPARAM wp, LPARAM lp) {
  if (!hint_) hint_ = std::make_unique<TToolTip>(Handle());
  if (msg == WM_MOUSEMOVE) {
    const int row = ItemAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    hint_->SetPart(row, ItemRect(row), row >= 0 ? OnItemHint(this, row) : std::wstring());
    hintTop_ = TopIndex();
  } else if (msg == WM_MOUSEWHEEL) {
    // The rows move under a resting mouse; the next move finds the new one.
    HideHint();
  }
  hint_->Relay(msg, wp, lp);
}

void TListBox::HideHint() {
  if (hint_) hint_->SetPart(-1, {}, L"");
  hintTop_ = -1;
}

TComboBox::TComboBox(TControl* parent, int height) : TControl(parent), height_(height) {
  CreateHandle(L"COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0);
  TComboBox::DensityChanged();
  // The list below the closed box shows eight rows.
  SendMessageW(Handle(), CB_SETMINVISIBLE, 8, 0);
}

// The closed box is as high as the layout says, whatever height the font would give it.
void TComboBox::DensityChanged() {
  SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), Scale(height_) - 6);
  FitDroppedWidth();
}

// The open list is as wide as its widest item (a long version name shows whole), never
// narrower than the closed box, which keeps its own width.
void TComboBox::FitDroppedWidth() {
  TWindowDC dc(Handle());
  TSelectObject font(dc.get(), HGDIOBJ(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int i = 0, n = Count(); i < n; ++i) {
    const std::wstring text = Item(i);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), int(text.size()), &size);
    widest = std::max(widest, int(size.cx));
  }
  // The system widens a smaller value to the box's own width.
  const int margins = 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + Scale(8);
  SendMessageW(Handle(), CB_SETDROPPEDWIDTH, WPARAM(widest > 0 ? widest + margins : 0), 0);
}

std::wstring TComboBox::Item(int index) const {
  const LRESULT len = SendMessageW(Handle(), CB_GETLBTEXTLEN, WPARAM(index), 0);
  if (len == CB_ERR) return std::wstring();
  std::wstring text(size_t(len) + 1, L'\0');
  text.resize(size_t(SendMessageW(Handle(), CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()))));
  return text;
}

void TComboBox::SetItems(const std::vector<std::wstring>& items) {
  Clear();
  for (const auto& text : items) Add(text);
  FitDroppedWidth();
}

void TComboBox::Notify(WORD code) {
  if (code == CBN_SELCHANGE && OnClick) OnClick(this);
}

TPanel::TPanel(TControl* parent) : TControl(parent) {
  CreateHandle(RegisterOwnClass(L"TPanel", CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE, nullptr), WS_VISIBLE,
               WS_EX_CONTROLPARENT);
}

RECT TPanel::AlignArea() const {
  RECT r = TControl::AlignArea();
  const int inset = BevelOuter == TBevelCut::bvNone ? 0 : BevelWidth;
  InflateRect(&r, -inset, -inset);
  return r;
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT && BevelOuter != TBevelCut::bvNone) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT r;
    GetClientRect(Handle(), &r);
    const bool lowered = BevelOuter == TBevelCut::bvLowered;
    HBRUSH topLeft = GetSysColorBrush(lowered ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    HBRUSH bottomRight = GetSysColorBrush(lowered ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    for (int i = 0; i < BevelWidth; ++i) {
      RECT top{r.left, r.top, r.right - 1, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom - 1};
      RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
      FillRect(dc, &top, topLeft);
      FillRect(dc, &left, topLeft);
      FillRect(dc, &bottom, bottomRight);
      FillRect(dc, &right, bottomRight);
      InflateRect(&r, -1, -1);
    }
    EndPaint(Handle(), &ps);
    return 0;
  }
  return TControl::WndProc(msg, wp, lp);
}

TImage::TImage(TControl* parent) : TControl(parent) {
  CreateHandle(RegisterOwnClass(L"TImage", CS_HREDRAW | CS_VREDRAW, -1, nullptr), WS_VISIBLE, 0);
}

void TImage::DensityChanged() {
  if (!AutoSize || Picture.Empty()) return;
  const RECT r = BoundsRect();
  SetBounds(r.left, r.top, Picture.Width(), Picture.Height());
}

void TImage::PictureChanged() {
  if (AutoSize && !Picture.Empty()) {
    RECT r = BoundsRect();
    MoveWindow(Handle(), r.left, r.top, Picture.Width(), Picture.Height(), TRUE);
  }
  Invalidate();
}

LRESULT TImage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (!Picture.Empty()) {
      TMemoryDC mem(dc);
      TSelectObject sel(mem.get(), Picture.Handle());
      if (Stretch) {
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, r.right, r.bottom, mem.get(), 0, 0, Picture.Width(), Picture.Height(), SRCCOPY);
      } else {
        BitBlt(dc, 0, 0, Picture.Width(), Picture.Height(), mem.get(), 0, 0, SRCCOPY);
      }
    }
    EndPaint(Handle(), &ps);
    return 0;
  }
  }
  return TControl::WndProc(msg, wp, lp);
}

TCustomMemo::TCustomMemo(TControl* parent, DWORD extraStyle) : TControl(parent) {
  CreateHandle(L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | extraStyle, WS_EX_CLIENTEDGE);
}

namespace {
bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}
} // namespace

int IndexOfText(const TComboBox& box, const std::wstring& text) {
  for (int i = 0; i < box.Count(); ++i)
    if (SameText(box.Item(i), text)) return i;
  return -1;
}

int IndexOfText(const std::vector<std::wstring>& items, const std::wstring& text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (SameText(items[i], text)) return int(i);
  return -1;
}
