#include "Menus.h"

#include "Application.h"
#include "Forms.h"
#include "ScopedWin.h"

void TPopupMenu::Popup(int x, int y) {
  const TScopedMenu menu(CreatePopupMenu());
  for (size_t i = 0; i < Items.size(); ++i) {
    const TMenuItem& item = Items[i];
    if (item.Caption == L"-")
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(menu.get(), MF_STRING | (item.Enabled ? 0 : MF_GRAYED), i + 1, item.Caption.c_str());
  }
  HWND owner = GetActiveWindow();
  if (!owner && Application().MainForm()) owner = Application().MainForm()->Handle();
  // Without the foreground the menu would not close on a click elsewhere.
  SetForegroundWindow(owner);
  const UINT chosen = UINT(TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x,
                                          y, 0, owner, nullptr));
  if (chosen >= 1 && chosen <= Items.size() && Items[chosen - 1].OnClick) Items[chosen - 1].OnClick(this);
}
