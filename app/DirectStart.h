#pragma once
// `Quorvane.exe [VERSION] PROJECT`: the project started at once, as Boot starts an entry of the
// projects in progress, without the window showing first; and the same for a project that a
// later start hands over to the window already open.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "StartArguments.h"

class TQuorvane;

// What the command line asks for, the project as a full path. The installed versions are read
// only when there is an argument to tell apart.
TStartArguments StartRequest(const std::wstring& commandLine);

// A request as a later start hands it over (the version, then the project as a full path, so
// that the open launcher's own folder plays no part), and back.
std::vector<std::wstring> HandOverArguments(const TStartArguments& request);
TStartArguments HandedOverRequest(const std::vector<std::wstring>& args);

struct TStartedIde;

class TDirectStart {
public:
  // Before the window exists: starts the IDE as Boot will compose its start from the saved
  // settings, so that the IDE need not wait for the window to be made. Nothing when anything
  // is amiss; Start then says what.
  static std::unique_ptr<TStartedIde> StartEarly(const TStartArguments& request);

  explicit TDirectStart(TQuorvane& window) : window_(window) {}

  // The project becomes the selected entry of the projects in progress (added at the end when
  // no entry names its file), with the version given, else the one it remembers, and starts
  // as a double-click would. Throws, starting nothing, when the file or the version is missing.
  void Start(const TStartArguments& request);

  // The same before the window has shown: it shows only when the start fails, with the error.
  void StartHidden(const TStartArguments& request);

private:
  int EntryOf(const std::wstring& project) const;
  TQuorvane& window_;
};
