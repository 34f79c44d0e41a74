#include "ToolTip.h"

#include <commctrl.h>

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
  // A text wider than the part wraps at its width (between words), rather than running off
  // the screen on one line.
  SendMessageW(tip_.get(), TTM_SETMAXTIPWIDTH, 0, part.right - part.left);
  ti.lpszText = text_.data();
  SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, LPARAM(&ti));
}

void TToolTip::Relay(UINT msg, WPARAM wp, LPARAM lp) {
  MSG m{owner_, msg, wp, lp, 0, {}};
  SendMessageW(tip_.get(), TTM_RELAYEVENT, 0, LPARAM(&m));
}
