#pragma once
// The IDE version each project in progress was last started with: remembered at each start,
// and chosen again when the user selects the project, as if the user had chosen it.
#include <functional>
#include <map>
#include <string>

#include "StdCtrls.h"

class TProjectVersions {
public:
  // Hooks the user's selection of an entry of the projects in progress; chosen runs as the
  // version box's own handler would after the user chose in it.
  TProjectVersions(TListBox& projects, TComboBox& versions, std::function<void()> chosen);

  // What the settings file kept, and what it is to keep.
  void Load(const std::map<std::wstring, std::wstring>& versions) { versions_ = versions; }
  const std::map<std::wstring, std::wstring>& All() const { return versions_; }

  // The entry was started with the version.
  void Started(const std::wstring& entry, const std::wstring& version);
  // The entry's version; empty when it has none.
  std::wstring Of(const std::wstring& entry) const;
  // Selects the entry's version in the window's version box as the user would, running its
  // click handler; nothing when the entry has none, it is not installed, or already selected.
  void SelectFor(const std::wstring& entry);

private:
  TListBox& projects_;
  TComboBox& versionBox_;
  std::function<void()> chosen_;
  std::map<std::wstring, std::wstring> versions_;
};
