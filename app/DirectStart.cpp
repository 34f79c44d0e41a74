#include "DirectStart.h"

#include <algorithm>

#include "CommandLine.h"
#include "FileSystem.h"
#include "FormSettings.h"
#include "IdeRegistry.h"
#include "Launch.h"
#include "Main.h"
#include "Registry.h"
#include "SettingsFile.h"
#include "TextFileSystem.h"

namespace {
// Paths compare as the file system compares names: ordinal, without regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The request, with the entry of the user's list that names its file (the normal start left out).
TLaunchRequest ProjectRequest(const TStartArguments& request, const std::vector<std::wstring>& entries) {
  TLaunchRequest r;
  r.Source = TLaunchSource::lsProject;
  r.Version = request.Version;
  r.Project = request.Project;
  r.ProjectExists = FileExists(request.Project);
  if (entries.size() > 1) {
    const auto listed = std::find_if(entries.begin() + 1, entries.end(),
                                     [&](const std::wstring& e) { return SamePath(e, request.Project); });
    if (listed != entries.end()) r.ListedAs = *listed;
  }
  return r;
}
} // namespace

std::unique_ptr<TLaunch> TDirectStart::StartEarly(const TStartArguments& request) {
  std::unique_ptr<TLaunch> launch;
  try {
    TFormSettings s;
    TWin32TextFileSystem files;
    TMemIniFileEx ini(SettingsFile(), files, SettingsPlace().StartFrom);
    s.Load(ini);
    TWin32Registry registry;
    launch = std::make_unique<TLaunch>(LaunchInput(ProjectRequest(request, s.Actives), s, registry, ExeDir));
  } catch (...) {
    return nullptr;
  }
  launch->StartEarly();
  return launch;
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

void TDirectStart::Start(const TStartArguments& request) {
  const TFormSettings s = window_.Current();
  TLaunch launch(LaunchInput(ProjectRequest(request, s.Actives), s, window_.Registry(), ExeDir));
  window_.RunLaunch(launch);
}

void TDirectStart::StartHidden(std::unique_ptr<TLaunch> early, const TStartArguments& request) {
  try {
    if (early)
      window_.RunLaunch(*early);
    else
      Start(request);
  } catch (...) {
    window_.Show();
    throw;
  }
}
