#include "Launch.h"

#include <cwchar>
#include <utility>

#include "Application.h"
#include "Errors.h"
#include "Main.h"
#include "ProjectVersions.h"
#include "ScreenCursor.h"
#include "Splash.h"
#include "StdCtrls.h"
#include "SystemError.h"
#include "stdFiles.h"

namespace {
// The class of the IDE's main window.
const wchar_t* const IdeWindowClass = L"TAppBuilder";

// Small codes are the program's own; large ones are the system's status codes of a crash,
// which are read in hexadecimal.
std::wstring ExitCodeText(unsigned long code) {
  if (code <= 0xFFFF) return L"終了コード: " + std::to_wstring(code);
  wchar_t hex[16];
  swprintf(hex, 16, L"0x%08lX", code);
  return L"終了コード: " + std::wstring(hex);
}
} // namespace

std::vector<unsigned long> IdeWindowOwners() {
  std::vector<unsigned long> owners;
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, IdeWindowClass, nullptr)) != nullptr;) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    owners.push_back(pid);
  }
  return owners;
}

// Not only the first one FindWindow returns: a new IDE's hidden main window comes before one
// that an IDE already running shows.
bool IdeWindowShown() {
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, IdeWindowClass, nullptr)) != nullptr;)
    if (IsWindowVisible(w)) return true;
  return false;
}

TLaunch::TLaunch(const TLaunchInput& input) : plan_(PlanLaunch(input)) {}

TLaunch::~TLaunch() {
  if (info_.hThread) CloseHandle(info_.hThread);
  if (info_.hProcess) CloseHandle(info_.hProcess);
}

bool TLaunch::Spawn() {
  spawned_ = SpawnProcess(plan_.Program, plan_.Parameters, SW_SHOW, info_);
  if (!spawned_) {
    spawnError_ = GetLastError();
    return false;
  }
  HANDLE copy = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), info_.hProcess, GetCurrentProcess(), &copy,
                      SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0))
    process_.reset(copy);
  return true;
}

void TLaunch::StartEarly() {
  if (plan_.Error.empty()) Spawn();
}

void TLaunch::Show(TQuorvane& w) const {
  if (plan_.Version.empty()) return;
  if (plan_.Splash != w.SplashScreen->ItemIndex()) w.SplashScreen->SetItemIndex(plan_.Splash);
  if (!plan_.Entry.empty()) {
    // The list's page in front and the entry selected, as after a double-click on it.
    if (plan_.AddEntry) w.ActiveProjects->Add(plan_.Entry);
    w.PageControl->SetActivePage(w.NormalBoot);
    const auto& items = w.ActiveProjects->Items();
    for (size_t i = 1; i < items.size(); ++i)
      if (items[i] == plan_.Entry) {
        w.ActiveProjects->SetItemIndex(int(i));
        break;
      }
    w.ActiveProjectsClick(w.ActiveProjects);
  }
  const int version = IndexOfText(*w.IDEVersion, plan_.Version);
  if (version >= 0 && version != w.IDEVersion->ItemIndex()) {
    w.IDEVersion->SetItemIndex(version);
    w.IDEVersionClick(w.IDEVersion);
  }
}

void TLaunch::Run(TQuorvane& window) {
  Show(window);
  if (!plan_.Error.empty()) throw Exception(plan_.Error);
  // This launch's boot sound has not started yet.
  window.Tag = 0;
  if (plan_.ShowSplash) {
    Application().CreateForm(ShowSplash);
    ShowSplash->Show();
    // The runner's first cycle handles no message for up to a second.
    ShowSplash->Update();
  }
  {
    const TScreenCursor starting(IDC_APPSTARTING);
    if (!spawned_ && !spawnError_) Spawn();
    if (spawned_) WaitForSpawned(plan_.Program, plan_.Parameters, info_, wmPoll, WatchIdeStartup);
  }
  if (ShowSplash) std::exchange(ShowSplash, nullptr)->Release();

  // Nothing was started: say why and stay open, so that another version can be chosen.
  if (!spawned_)
    throw Exception(L"IDE を起動できません: " + plan_.Program + L"\n" + SystemErrorText(spawnError_.value_or(0)));
  // A launcher the user closed during the wait ends as any close does, the IDE left to run.
  const bool leaving = Application().Terminated();
  DWORD code = 0;
  if (!leaving && process_ && !IdeWindowShown() && WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process_.get(), &code))
    throw Exception(L"IDE が起動中に終了しました: " + plan_.Program + L"\n" + ExitCodeText(code));
  if (!plan_.Record.empty()) window.Versions->Started(plan_.Record, plan_.Version);
}
