#include "stdVCLCtrl.h"

#include "StdCtrls.h"

std::wstring ListSelectedText(const TListBox& list) {
  const int index = list.ItemIndex();
  return index == -1 ? std::wstring() : list.Item(index);
}
