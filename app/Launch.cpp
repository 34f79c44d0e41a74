#include "Launch.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "Application.h"
#include "Errors.h"
#include "FileSystem.h"
#include "FormSettings.h"
#include "IdeRegistry.h"
#include "ScreenCursor.h"
#include "Splash.h"
#include "SystemError.h"

namespace {
// The class of the IDE's main window.
const wchar_t* const IdeWindowClass = L"TAppBuilder";

// How long a start may wait before the launcher shows that it waits, with its way out: with
// nothing of the IDE's on screen, a few seconds past the second or two the IDE takes to show
// its own splash (and past a slow start of its process on a busy machine); with something of
// its own shown (its splash, a dialog), long enough for an IDE that loads normally to be done.
const std::uint32_t QuietWaitMs = 5000, AnyWaitMs = 20000;

// The launch whose wait is under way: the runner's callback is a plain function.
TLaunch* Running = nullptr;

// Small codes are the program's own; large ones are the system's status codes of a crash,
// which are read in hexadecimal.
std::wstring ExitCodeText(unsigned long code) {
  if (code <= 0xFFFF) return L"終了コード: " + std::to_wstring(code);
  wchar_t hex[16];
  swprintf(hex, 16, L"0x%08lX", code);
  return L"終了コード: " + std::wstring(hex);
}

// Whether the process shows a top-level window of any kind: its splash, a dialog, its main window.
bool ShowsAWindow(DWORD process) {
  struct TFind {
    DWORD process;
    bool found;
  } find{process, false};
  EnumWindows(
      [](HWND w, LPARAM lp) CALLBACK -> BOOL {
        auto& f = *reinterpret_cast<TFind*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        f.found = pid == f.process && IsWindowVisible(w);
        return !f.found;
      },
      LPARAM(&find));
  return find.found;
}

// Sets the running launch for the scope of its wait.
class TRunning {
public:
  explicit TRunning(TLaunch& launch) : previous_(std::exchange(Running, &launch)) {}
  ~TRunning() { Running = previous_; }
  TRunning(const TRunning&) = delete;
  TRunning& operator=(const TRunning&) = delete;

private:
  TLaunch* previous_;
};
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

std::vector<TInstalledVersion> InstalledVersions(TRegistryHive& registry) {
  std::vector<TInstalledVersion> versions;
  for (const std::wstring& name : ListIdeVersions(registry)) {
    TInstalledVersion v;
    v.Name = name;
    // One version's unreadable program keeps only that version from starting.
    try {
      v.Program = IdeProgram(registry, name);
    } catch (const Exception& e) {
      v.ProgramError = e.Message();
    }
    versions.push_back(std::move(v));
  }
  return versions;
}

TLaunchInput LaunchInput(const TLaunchRequest& request, const TFormSettings& s, TRegistryHive& registry,
                         const std::wstring& exeDir) {
  TLaunchInput in;
  in.Request = request;
  // The splash choice as the window's radio group bounds it.
  in.Options = {s.ShowHeapMemory, s.HeapVerify, s.NoProject, std::clamp(s.Splash, -1, 4)};
  in.Versions = InstalledVersions(registry);
  in.Remembered = s.Versions;
  in.LastUsed = s.LastUseIDE;
  in.SplashFileExists = FileExists(exeDir + L"Splash.bmp");
  in.IdeWindowOwners = IdeWindowOwners();
  return in;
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

void TLaunch::Poll(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info,
                   bool& stop) {
  TLaunch& self = *Running;
  if (self.watch_) self.watch_(commandLine, elapsed, info, stop);
  if (stop || !self.waitingLong_ || elapsed < QuietWaitMs) return;
  if (elapsed >= AnyWaitMs || !ShowsAWindow(info.dwProcessId)) self.ShowWaiting();
}

void TLaunch::ShowWaiting() {
  if (!waitingLong_) return;
  // The splash stands over the window that shows the way out.
  if (ShowSplash) std::exchange(ShowSplash, nullptr)->Release();
  std::exchange(waitingLong_, nullptr)();
}

TLaunchOutcome TLaunch::Run(TPollCallback watch, std::function<void()> waitingLong) {
  if (!plan_.Error.empty()) return {TLaunchEnd::leNotStarted, plan_.Error};
  if (plan_.ShowSplash) {
    Application().CreateForm(ShowSplash);
    ShowSplash->Show();
    // The runner's first cycle handles no message for up to a second.
    ShowSplash->Update();
  }
  {
    const TScreenCursor starting(IDC_APPSTARTING);
    if (!spawned_ && !spawnError_) Spawn();
    if (spawned_) {
      const TRunning running(*this);
      watch_ = watch;
      waitingLong_ = std::move(waitingLong);
      WaitForSpawned(plan_.Program, plan_.Parameters, info_, wmPoll, Poll);
      watch_ = nullptr;
      waitingLong_ = nullptr;
    }
  }
  if (ShowSplash) std::exchange(ShowSplash, nullptr)->Release();

  if (!spawned_)
    return {TLaunchEnd::leNotStarted,
            L"IDE を起動できません: " + plan_.Program + L"\n" + SystemErrorText(spawnError_.value_or(0))};
  // A launcher the user closed during the wait ends as any close does, the IDE left to run.
  if (Application().Terminated()) return {TLaunchEnd::leLeft, {}};
  DWORD code = 0;
  if (process_ && !IdeWindowShown() && WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process_.get(), &code))
    return {TLaunchEnd::leEnded, L"IDE が起動中に終了しました: " + plan_.Program + L"\n" + ExitCodeText(code)};
  return {TLaunchEnd::leShown, {}};
}
