#pragma once
// A tooltip over one part of a control at a time (a row of a list, say): the control names
// the part under the mouse and its text, and hands on its mouse messages.
#include <windows.h>

#include <string>

#include "ScopedWin.h"

class TToolTip {
public:
  explicit TToolTip(HWND owner);
  // The part under the mouse, by an id of the owner's, its rectangle in the owner's client
  // area and its text; id -1 or an empty text: none. A new part starts the hover delay again,
  // as moving from one row to the next does in the system's lists. The tip is at most as wide
  // as the part, its text broken into lines after path separators and blanks.
  void SetPart(int id, const RECT& part, const std::wstring& text);
  // Hands on a mouse message of the owner, so that the tip shows after a rest and goes with a click.
  void Relay(UINT msg, WPARAM wp, LPARAM lp);

private:
  HWND owner_;
  TScopedWindow tip_;
  int id_ = -1;
  std::wstring text_;
  std::wstring shown_; // the text as broken into lines
};
