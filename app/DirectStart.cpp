#include "DirectStart.h"

#include "CommandLine.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "FileSystem.h"
#include "IdeRegistry.h"
#include "LaunchPlan.h"
#include "Main.h"
#include "ProjectVersions.h"
#include "Registry.h"

namespace {
std::wstring FullPath(const std::wstring& path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(full.empty() ? 0 : GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr));
  return full.empty() ? path : full;
}
} // namespace

TStartArguments StartRequest(const std::wstring& commandLine) {
  if (ParamStr(commandLine, 1).empty() && ParamStr(commandLine, 2).empty()) return {};
  TWin32Registry registry;
  TStartArguments request = SplitStartArguments(commandLine, ListIdeVersions(registry), FileExists);
  if (!request.Project.empty()) request.Project = FullPath(request.Project);
  return request;
}

std::wstring HandOverText(const TStartArguments& request) {
  return QuotedArgument(request.Version) + L" " + QuotedArgument(request.Project);
}

TStartArguments HandedOver(const std::wstring& text) {
  const std::wstring line = L"Quorvane.exe " + text;
  return {ParamStr(line, 1), ParamStr(line, 2)};
}

// Paths compare as the file system compares names: ordinal, without regard to case.
int TDirectStart::EntryOf(const std::wstring& project) const {
  const auto& items = window_.ActiveProjects->Items();
  for (size_t i = 1; i < items.size(); ++i)
    if (CompareStringOrdinal(items[i].c_str(), -1, project.c_str(), -1, TRUE) == CSTR_EQUAL) return int(i);
  return -1;
}

void TDirectStart::Start(const TStartArguments& request) {
  TQuorvane& w = window_;
  if (!FileExists(request.Project))
    throw Exception(L"プロジェクトファイルが見つかりません: " + request.Project);
  int versionIndex = -1;
  if (!request.Version.empty()) {
    versionIndex = IndexOfText(*w.IDEVersion, request.Version);
    if (versionIndex < 0)
      throw Exception(L"IDE を起動できません: バージョン " + request.Version + L" は登録されていません。");
  }
  int entry = EntryOf(request.Project);
  if (entry < 0) {
    w.ActiveProjects->Add(request.Project);
    entry = w.ActiveProjects->Count() - 1;
  }
  // The list's page in front and its entry selected, as after a double-click on it.
  w.PageControl->SetActivePage(w.NormalBoot);
  w.ActiveProjects->SetItemIndex(entry);
  w.ActiveProjectsClick(w.ActiveProjects);
  if (versionIndex < 0) {
    w.Versions->SelectFor(w.ActiveProjects->Item(entry));
  } else if (versionIndex != w.IDEVersion->ItemIndex()) {
    w.IDEVersion->SetItemIndex(versionIndex);
    w.IDEVersionClick(w.IDEVersion);
  }
  w.BootClick(w.ActiveProjects);
}

void TDirectStart::StartHidden(const TStartArguments& request) {
  try {
    Start(request);
  } catch (...) {
    window_.Show();
    throw;
  }
}
