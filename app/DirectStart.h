#pragma once
// `Quorvane.exe [VERSION] PROJECT`: the project started at once, as Boot starts an entry of the
// projects in progress, without the window showing first; and the same for a project that a
// later start hands over to the window already open.
#include <memory>
#include <string>
#include <vector>

#include "StartArguments.h"

class TLaunch;
class TQuorvane;

// What the command line asks for, the project as a full path. The installed versions are read
// only when there is an argument to tell apart.
TStartArguments StartRequest(const std::wstring& commandLine);

// A request as a later start hands it over (the version, then the project as a full path, so
// that the open launcher's own folder plays no part), and back.
std::vector<std::wstring> HandOverArguments(const TStartArguments& request);
TStartArguments HandedOverRequest(const std::vector<std::wstring>& args);

class TDirectStart {
public:
  // Before the window exists: plans the launch from the saved settings and starts the IDE, so
  // that the IDE need not wait for the window to be made. Null when the settings or the
  // registry cannot be read: the window then plans it once it is made.
  static std::unique_ptr<TLaunch> StartEarly(const TStartArguments& request);

  explicit TDirectStart(TQuorvane& window) : window_(window) {}

  // A project handed over to the open window: planned from the window's options and lists,
  // with the version given, else the one it remembers; its entry (added at the end when no
  // entry names its file) is selected, and it starts as a double-click on it would. Throws,
  // starting nothing, when the file or the version is missing.
  void Start(const TStartArguments& request);

  // This start's own project, through the launch StartEarly began: the window shows only
  // when the start fails, with the error.
  void StartHidden(std::unique_ptr<TLaunch> early, const TStartArguments& request);

private:
  TQuorvane& window_;
};
