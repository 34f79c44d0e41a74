#include "ProjectVersions.h"

#include <utility>

#include "ErrorBox.h"
#include "FormSettings.h"
#include "LaunchPlan.h"
#include "stdVCLCtrl.h"

TProjectVersions::TProjectVersions(TListBox& projects, TComboBox& versions, std::function<void()> chosen)
    : projects_(projects), versionBox_(versions), chosen_(std::move(chosen)) {
  // After the window's own handler, which keeps the buttons in step with the selection.
  projects_.OnClick = [this, handler = projects_.OnClick](TObject* sender) {
    if (handler) handler(sender);
    SelectFor(ListSelectedText(projects_));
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
  std::vector<std::wstring> installed;
  for (int i = 0; i < versionBox_.Count(); ++i) installed.push_back(versionBox_.Item(i));
  // As a launch of the entry would choose it.
  const std::wstring version = ProjectVersion(installed, versions_, entry, versionBox_.Text());
  const int index = IndexOfText(versionBox_, version);
  if (index < 0 || index == versionBox_.ItemIndex()) return;
  versionBox_.SetItemIndex(index);
  chosen_();
}
