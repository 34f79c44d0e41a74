#pragma once
// What a press of Boot does with the main window's state: the splash choice it settles on and
// the parameter string the IDE gets. The window gathers the state, and then shows, starts and
// saves what the plan says.
#include <string>

// The main window's state at the press, as plain values.
struct TLaunchState {
  bool ShowHeapMemory = false; // "-hm "
  bool HeapVerify = false;     // "-hv "
  bool NoProject = false;      // "-np" when the normal start is chosen
  // The splash choice: 0 the IDE's own, 1 and 2 the built-in pictures, 3 "Splash.bmp" beside
  // the launcher, 4 none; -1 when none is selected.
  int Splash = 0;
  bool HistoryPage = false;      // the history page is the active one
  std::wstring Project;          // the selected item's text of the page's list; empty when none
  bool NormalBootItem = false;   // the user's list has its first item, the normal start, selected
  bool SplashFileExists = false; // "Splash.bmp" is in the launcher's folder
  bool IdeRunning = false;       // a window of the IDE's class exists, visible or not
};

struct TLaunchPlan {
  // The splash choice to show in the window and to save; 0 when the chosen picture file is
  // missing or an IDE already runs, so that the IDE shows its own.
  int Splash = 0;
  // Whether the launcher shows its splash window: only for a picture (choices 1 to 3).
  bool ShowSplash = false;
  // The IDE's parameters, after its quoted path and one space when not empty.
  std::wstring Parameters;
};

TLaunchPlan PlanLaunch(const TLaunchState& state);

// One argument of the IDE's command line: in double quotes, a quote inside doubled.
std::wstring QuotedArgument(const std::wstring& text);
