#pragma once
// One start of the IDE, from its plan to its outcome, whatever asked for it (Boot, a
// double-click, the menu's start, a project on the command line, one a later start hands
// over): the IDE's process and its handles, the splash window it shows, the pointer during the
// wait, and what became of the start. It knows no window of the launcher's: the caller puts
// the plan on screen before the run and records the outcome after it.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LaunchPlan.h"
#include "ScopedWin.h"
#include "stdFiles.h"

struct TFormSettings;
class TRegistryHive;

// The processes that own a top-level window of the IDE's class, shown or not.
std::vector<unsigned long> IdeWindowOwners();
// Whether any window of the IDE's class is visible.
bool IdeWindowShown();

// What every launch is planned from, gathered once: the request; the options, the projects in
// progress with their versions and the version used last, as the settings hold them (the
// window's state, or the file's before the window exists); the installed versions with their
// programs as the registry has them now; "Splash.bmp" in the launcher's folder and the IDE
// windows that exist.
TLaunchInput LaunchInput(const TLaunchRequest& request, const TFormSettings& settings, TRegistryHive& registry,
                         const std::wstring& exeDir);

// Each installed version with its program, or why its program cannot be read.
std::vector<TInstalledVersion> InstalledVersions(TRegistryHive& registry);

enum class TLaunchEnd {
  leShown,      // the IDE's main window is visible
  leLeft,       // the user closed the launcher during the wait; the IDE goes on
  leNotStarted, // the plan refused, or the process could not be created
  leEnded,      // the IDE's process ended before its window showed
};

struct TLaunchOutcome {
  TLaunchEnd End = TLaunchEnd::leShown;
  std::wstring Reason; // not started or ended: what the user is told
};

class TLaunch {
public:
  // Plans the start, once: nothing is shown or started yet.
  explicit TLaunch(const TLaunchInput& input);
  // A process started but never waited for is left to run, its handles closed.
  ~TLaunch();
  TLaunch(const TLaunch&) = delete;
  TLaunch& operator=(const TLaunch&) = delete;

  const TLaunchPlan& Plan() const { return plan_; }

  // Creates the IDE's process now, before the window exists (a direct start, so that the IDE
  // need not wait for the window to be made); Run then waits for it. Nothing when the plan
  // starts nothing, or the process cannot be created: Run says why.
  void StartEarly();

  // The splash window shown, the IDE started (unless it already was) and waited for until its
  // window shows, it ends, or the user closes the launcher; watch is called once a cycle, and
  // waitingLong once, when the wait has gone on for a while with nothing of the IDE's on
  // screen; then the splash released.
  TLaunchOutcome Run(TPollCallback watch, std::function<void()> waitingLong);

  // The wait turns visible now (a later start asks for the launcher), once: the splash makes
  // way for the window that waitingLong shows. Nothing when the run was given none.
  void ShowWaiting();

private:
  static void Poll(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info,
                   bool& stop);
  bool Spawn();

  TLaunchPlan plan_;
  PROCESS_INFORMATION info_{}; // the runner's until the wait, which closes its handles
  bool spawned_ = false;
  std::optional<DWORD> spawnError_;
  // Kept past the wait, to tell an IDE that ended without showing from one that showed.
  TScopedHandle process_;
  TPollCallback watch_ = nullptr;
  std::function<void()> waitingLong_;
};
