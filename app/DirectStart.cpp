#include "DirectStart.h"

#include <algorithm>

#include "CommandLine.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "FileSystem.h"
#include "IdeRegistry.h"
#include "FormSettings.h"
#include "LaunchPlan.h"
#include "Main.h"
#include "SettingsFile.h"
#include "ProjectVersions.h"
#include "Registry.h"
#include "StartedIde.h"
#include "TextFileSystem.h"
#include "stdFiles.h"

namespace {
// Paths compare as the file system compares names: ordinal, without regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}
} // namespace

// The window's own steps in brief: the entry as the list holds it, the version by the same
// rules, the parameters from the same plan.
std::unique_ptr<TStartedIde> TDirectStart::StartEarly(const TStartArguments& request) {
  if (!FileExists(request.Project)) return nullptr;
  TFormSettings s;
  try {
    TWin32TextFileSystem files;
    TMemIniFileEx ini(SettingsFile(), files, SettingsPlace().StartFrom);
    s.Load(ini);
  } catch (...) {
    return nullptr;
  }
  std::wstring entry = request.Project;
  const auto listed = std::find_if(s.Actives.begin() + 1, s.Actives.end(),
                                   [&](const std::wstring& a) { return SamePath(a, request.Project); });
  if (listed != s.Actives.end()) entry = *listed;

  TWin32Registry registry;
  std::wstring app;
  try {
    const std::vector<std::wstring> versions = ListIdeVersions(registry);
    int index = -1;
    if (!request.Version.empty()) {
      index = IndexOfText(versions, request.Version);
    } else {
      const auto remembered = s.Versions.find(entry);
      if (remembered != s.Versions.end()) index = IndexOfText(versions, remembered->second);
      if (index < 0) index = IndexOfText(versions, s.LastUseIDE);
      if (index < 0 && !versions.empty()) index = 0;
    }
    if (index < 0) return nullptr;
    LoadClosedProjects(registry, versions[size_t(index)], app, [](const std::wstring&) {});
  } catch (...) {
    return nullptr;
  }
  if (app.empty()) return nullptr;

  TLaunchState state;
  state.ShowHeapMemory = s.ShowHeapMemory;
  state.HeapVerify = s.HeapVerify;
  state.NoProject = s.NoProject;
  state.Splash = std::clamp(s.Splash, -1, 4); // as the radio group bounds it
  state.Project = entry;
  state.SplashFileExists = FileExists(ExeDir + L"Splash.bmp");
  state.IdeRunning = FindWindowW(L"TAppBuilder", nullptr) != nullptr;
  auto started = std::make_unique<TStartedIde>();
  started->Program = app;
  started->Parameters = PlanLaunch(state).Parameters;
  if (!SpawnProcess(started->Program, started->Parameters, SW_SHOW, started->Info)) return nullptr;
  return started;
}

TStartArguments StartRequest(const std::wstring& commandLine) {
  if (ParamStr(commandLine, 1).empty() && ParamStr(commandLine, 2).empty()) return {};
  TWin32Registry registry;
  TStartArguments request = SplitStartArguments(commandLine, ListIdeVersions(registry), FileExists);
  if (!request.Project.empty()) request.Project = FullPathName(request.Project);
  return request;
}

std::vector<std::wstring> HandOverArguments(const TStartArguments& request) {
  return {request.Version, request.Project};
}

TStartArguments HandedOverRequest(const std::vector<std::wstring>& args) {
  TStartArguments request;
  if (args.size() > 0) request.Version = args[0];
  if (args.size() > 1) request.Project = args[1];
  return request;
}

int TDirectStart::EntryOf(const std::wstring& project) const {
  const auto& items = window_.ActiveProjects->Items();
  for (size_t i = 1; i < items.size(); ++i)
    if (SamePath(items[i], project)) return int(i);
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
    // An IDE started early that Boot did not take is left to run, unwatched.
    window_.StartedIde.reset();
    window_.Show();
    throw;
  }
}
