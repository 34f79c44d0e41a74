#pragma once
// One start of the IDE, from the request to its end, whatever asked for it (Boot, a
// double-click, the menu's start, a project on the command line, one a later start hands
// over): the plan, the IDE's process and its handles, the splash window, the boot sound's
// once-only mark, the pointer during the wait, the report of an IDE that ends before it
// shows, and the version recorded for the project.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "LaunchPlan.h"
#include "ScopedWin.h"

class TQuorvane;

// The processes that own a top-level window of the IDE's class, shown or not.
std::vector<unsigned long> IdeWindowOwners();
// Whether any window of the IDE's class is visible.
bool IdeWindowShown();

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

  // In the window: shows the settled splash choice, and for a project its entry and version
  // selected for the user to see; then the splash window, the IDE started (unless it already
  // was) and waited for until its window shows, it ends, or the user closes the launcher;
  // then the splash released and the version recorded. Throws, with the window left as it
  // is, when nothing could be started or the IDE ended before it showed.
  void Run(TQuorvane& window);

private:
  bool Spawn();
  void Show(TQuorvane& window) const;

  TLaunchPlan plan_;
  PROCESS_INFORMATION info_{}; // the runner's until the wait, which closes its handles
  bool spawned_ = false;
  std::optional<DWORD> spawnError_;
  // Kept past the wait, to tell an IDE that ended without showing from one that showed.
  TScopedHandle process_;
};
