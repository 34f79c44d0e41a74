#include "ProjectVersions.h"

#include "ErrorBox.h"
#include "FormSettings.h"
#include "Main.h"
#include "stdVCLCtrl.h"

TProjectVersions::TProjectVersions(TQuorvane& window) : window_(window) {
  TListBox& list = *window_.ActiveProjects;
  // After the window's own handler, which keeps the buttons in step with the selection.
  list.OnClick = [this, handler = list.OnClick](TObject* sender) {
    if (handler) handler(sender);
    SelectFor(ListSelectedText(*window_.ActiveProjects));
  };
}

void TProjectVersions::Started(const std::wstring& entry, const std::wstring& version) {
  if (!entry.empty() && TFormSettings::Rememberable(version)) versions_[entry] = version;
}

std::wstring TProjectVersions::Of(const std::wstring& entry) const {
  const auto v = versions_.find(entry);
  return v == versions_.end() ? std::wstring() : v->second;
}

void TProjectVersions::SelectFor(const std::wstring& entry) {
  const std::wstring version = Of(entry);
  if (version.empty()) return;
  TComboBox& box = *window_.IDEVersion;
  const int index = IndexOfText(box, version);
  if (index < 0 || index == box.ItemIndex()) return;
  box.SetItemIndex(index);
  window_.IDEVersionClick(&box);
}
