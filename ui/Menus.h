#pragma once
// The popup menu: items with captions and click handlers, shown at a screen position.
#include <string>
#include <vector>

#include "Controls.h"

struct TMenuItem {
  std::wstring Caption; // "-" makes a separator; "&" marks the accelerator
  TNotifyEvent OnClick;
  bool Enabled = true;
};

class TPopupMenu : public TObject {
public:
  std::vector<TMenuItem> Items;
  // Shows the menu with its top left corner at the screen point and waits until the user
  // chose an item (its OnClick runs, with this menu as sender) or dismissed the menu.
  void Popup(int x, int y);
};
