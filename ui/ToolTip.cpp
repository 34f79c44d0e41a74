#include "ToolTip.h"

#include <commctrl.h>

#include <algorithm>

#include "LineBreaks.h"

namespace {
// Room for the tip's own border and padding beside its text.
const int TipMargin = 8;
} // namespace

TToolTip::TToolTip(HWND owner) : owner_(owner) {
  // No prefix: a path's "&" is a character, not an accelerator.
  tip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                             0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr));
}

void TToolTip::SetPart(int id, const RECT& part, const std::wstring& text) {
  if (text.empty()) id = -1;
  if (id == id_ && text == text_) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = owner_;
  if (id_ >= 0) {
    ti.uId = UINT_PTR(id_);
    SendMessageW(tip_.get(), TTM_DELTOOL, 0, LPARAM(&ti));
  }
  id_ = id;
  text_ = text;
  if (id_ < 0) return;
  ti.uId = UINT_PTR(id_);
  ti.rect = part;
  // A text wider than the part is broken into lines at its width, and never wider than the
  // monitor's work area: the system breaks only at blanks, and a path has none.
  int width = part.right - part.left;
  RECT screen = part;
  MapWindowPoints(owner_, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&screen, MONITOR_DEFAULTTONEAREST), &monitor))
    width = std::min<int>(width, monitor.rcWork.right - monitor.rcWork.left - 2 * TipMargin);
  {
    // One device context for all the pieces measured.
    const TWindowDC dc(tip_.get());
    const TSelectObject font(dc.get(), HGDIOBJ(SendMessageW(tip_.get(), WM_GETFONT, 0, 0)));
    shown_ = BreakLines(text_, width, [&](std::wstring_view piece) {
      SIZE size{};
      GetTextExtentPoint32W(dc.get(), piece.data(), int(piece.size()), &size);
      return int(size.cx);
    });
  }
  SendMessageW(tip_.get(), TTM_SETMAXTIPWIDTH, 0, width);
  ti.lpszText = shown_.data();
  SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, LPARAM(&ti));
}

void TToolTip::Relay(UINT msg, WPARAM wp, LPARAM lp) {
  MSG m{owner_, msg, wp, lp, 0, {}};
  SendMessageW(tip_.get(), TTM_RELAYEVENT, 0, LPARAM(&m));
}
