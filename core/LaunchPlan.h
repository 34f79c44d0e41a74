#pragma once
// One start of the IDE, decided: from what asks for it (the main window's selection, or a
// project named on a command line, this start's own or one a later start hands over), the
// start options, the installed versions and the windows of the IDE's class that exist, the
// program, its parameters, the splash, and what the launcher keeps of it afterwards. The
// caller gathers these as plain values, and then shows, starts and records what the plan says.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class TLaunchSource : std::uint8_t {
  lsWindow,  // Boot, a double-click, the menu's start: the window's selection
  lsProject, // a project file named on a command line
};

// The start options: the window's check boxes and splash choice, or for a start before the
// window exists, the ones the settings file keeps.
struct TLaunchOptions {
  bool ShowHeapMemory = false; // "-hm "
  bool HeapVerify = false;     // "-hv "
  bool NoProject = false;      // "-np" when the normal start is chosen
  // The splash choice: 0 the IDE's own, 1 and 2 the built-in pictures, 3 "Splash.bmp" beside
  // the launcher, 4 none; -1 when none is selected.
  int Splash = 0;
};

struct TLaunchRequest {
  TLaunchSource Source = TLaunchSource::lsWindow;
  // The version: for the window the one selected; for a project the one asked for, empty
  // when none was (the project's own, else the last one used, else the first).
  std::wstring Version;
  // For the window, the selected item's text of the front page's list (empty when none is
  // selected); for a project, its full path.
  std::wstring Project;
  bool HistoryPage = false;    // window: the history page is the active one
  bool NormalBootItem = false; // window: the user's list has its first item, the normal start, selected
  bool ProjectExists = false;  // project: its file exists
  // Project: the entry of the user's list that names the same file (as the list writes it);
  // empty when none does.
  std::wstring ListedAs;
};

struct TInstalledVersion {
  std::wstring Name;
  std::wstring Program;      // the IDE's executable; empty when the version names none
  std::wstring ProgramError; // why the version's program cannot be read; empty when it can
};

struct TLaunchInput {
  TLaunchRequest Request;
  TLaunchOptions Options;
  std::vector<TInstalledVersion> Versions; // in the registry's order
  // The version each entry of the user's list was last started with, and the one chosen last.
  std::map<std::wstring, std::wstring> Remembered;
  std::wstring LastUsed;
  bool SplashFileExists = false; // "Splash.bmp" is in the launcher's folder
  // The processes that own a top-level window of the IDE's class, shown or not: an IDE
  // already running.
  std::vector<unsigned long> IdeWindowOwners;
};

struct TLaunchPlan {
  // Not empty: nothing is started, and this is what the user is told.
  std::wstring Error;
  std::wstring Version; // the version started; empty when none could be chosen
  std::wstring Program;
  // The IDE's parameters, after its quoted path and one space when not empty.
  std::wstring Parameters;
  // The splash choice to show in the window and to save; 0 when the chosen picture file is
  // missing or an IDE already runs, so that the IDE shows its own.
  int Splash = 0;
  // Whether the launcher shows its splash window: only for a picture (choices 1 to 3).
  bool ShowSplash = false;
  // A project: the entry of the user's list that is selected for it, added first when
  // AddEntry says so.
  std::wstring Entry;
  bool AddEntry = false;
  // The entry of the user's list whose version is recorded once the IDE has started; empty
  // when none is.
  std::wstring Record;
};

TLaunchPlan PlanLaunch(const TLaunchInput& input);

// The version a project starts with when none is asked for, and the one the window selects
// with its entry: the one the entry was last started with, else the one chosen last, else the
// first installed; each only when installed. Empty when none is installed.
std::wstring ProjectVersion(const std::vector<std::wstring>& installed,
                            const std::map<std::wstring, std::wstring>& remembered, const std::wstring& entry,
                            const std::wstring& lastUsed);

// Why a version cannot be started or its folder opened for want of a program: no version at
// all (an empty name), or one whose key names no program.
std::wstring NoProgramText(const std::wstring& version);

// One argument of the IDE's command line: in double quotes, a quote inside doubled.
std::wstring QuotedArgument(const std::wstring& text);
