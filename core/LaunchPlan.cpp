#include "LaunchPlan.h"

#include <algorithm>

#include "PathParts.h"

namespace {
const wchar_t* const CannotStart = L"IDE を起動できません: ";

const TInstalledVersion* Find(const std::vector<TInstalledVersion>& versions, const std::wstring& name) {
  if (name.empty()) return nullptr;
  const auto v = std::find_if(versions.begin(), versions.end(),
                              [&](const TInstalledVersion& i) { return SameTextAscii(i.Name, name); });
  return v == versions.end() ? nullptr : &*v;
}

// The version a project starts with: the one asked for, else its own; null with the reason
// when there is none.
const TInstalledVersion* ChosenVersion(const TLaunchInput& in, const std::wstring& entry, std::wstring& error) {
  const TLaunchRequest& r = in.Request;
  if (!r.Version.empty()) {
    const TInstalledVersion* v = Find(in.Versions, r.Version);
    if (!v) error = CannotStart + (L"バージョン " + r.Version + L" は登録されていません。");
    return v;
  }
  std::vector<std::wstring> names;
  for (const TInstalledVersion& v : in.Versions) names.push_back(v.Name);
  const TInstalledVersion* v = Find(in.Versions, ProjectVersion(names, in.Remembered, entry, in.LastUsed));
  if (!v) error = CannotStart + NoProgramText(L"");
  return v;
}

} // namespace

std::wstring NoProgramText(const std::wstring& version) {
  if (version.empty()) return L"IDE のバージョンが登録されていません。";
  return L"バージョン " + version + L" にはプログラムが登録されていません。";
}

std::wstring ProjectVersion(const std::vector<std::wstring>& installed,
                            const std::map<std::wstring, std::wstring>& remembered, const std::wstring& entry,
                            const std::wstring& lastUsed) {
  const auto isInstalled = [&](const std::wstring& name) {
    return !name.empty() && std::any_of(installed.begin(), installed.end(),
                                        [&](const std::wstring& i) { return SameTextAscii(i, name); });
  };
  if (const auto own = remembered.find(entry); own != remembered.end() && isInstalled(own->second)) return own->second;
  if (isInstalled(lastUsed)) return lastUsed;
  return installed.empty() ? std::wstring() : installed.front();
}

std::wstring QuotedArgument(const std::wstring& text) {
  std::wstring quoted = L"\"";
  for (wchar_t c : text) {
    quoted += c;
    if (c == L'"') quoted += c;
  }
  return quoted + L"\"";
}

TLaunchPlan PlanLaunch(const TLaunchInput& in) {
  const TLaunchRequest& r = in.Request;
  const TLaunchOptions& o = in.Options;
  TLaunchPlan plan;
  const bool window = r.Source == TLaunchSource::lsWindow;

  // The project part: an empty selection is no project at all, not an empty quoted one.
  std::wstring project;
  if (window) {
    if (r.HistoryPage || !r.NormalBootItem) project = r.Project;
    if (!r.HistoryPage && !r.NormalBootItem) plan.Record = r.Project;
  } else {
    if (!r.ProjectExists) {
      plan.Error = L"プロジェクトファイルが見つかりません: " + r.Project;
      return plan;
    }
    plan.Entry = r.ListedAs.empty() ? r.Project : r.ListedAs;
    plan.AddEntry = r.ListedAs.empty();
    plan.Record = project = plan.Entry;
  }

  const TInstalledVersion* version = nullptr;
  if (window) {
    version = Find(in.Versions, r.Version);
    if (!version) plan.Error = CannotStart + NoProgramText(L"");
  } else {
    version = ChosenVersion(in, plan.Entry, plan.Error);
  }
  if (!version) {
    plan.Entry.clear();
    plan.AddEntry = false;
    plan.Record.clear();
    return plan;
  }
  plan.Version = version->Name;
  plan.Program = version->Program;
  // Never another version's program in place of one that cannot be read.
  if (!version->ProgramError.empty())
    plan.Error = CannotStart + version->ProgramError;
  else if (plan.Program.empty())
    plan.Error = CannotStart + NoProgramText(version->Name);

  plan.Splash = o.Splash;
  if (o.Splash == 3 && !in.SplashFileExists)
    plan.Splash = 0;
  else if (!in.IdeWindowOwners.empty())
    plan.Splash = 0;
  // Choice 4 shows nothing of ours: the IDE only gets "-ns".
  plan.ShowSplash = plan.Splash >= 1 && plan.Splash <= 3;

  if (o.ShowHeapMemory) plan.Parameters += L"-hm ";
  if (o.HeapVerify) plan.Parameters += L"-hv ";
  if (plan.Splash != 0) plan.Parameters += L"-ns ";
  if (!project.empty())
    plan.Parameters += QuotedArgument(project);
  else if (window && !r.HistoryPage && r.NormalBootItem && o.NoProject)
    plan.Parameters += L"-np";
  if (!plan.Error.empty()) plan.Record.clear();
  return plan;
}
