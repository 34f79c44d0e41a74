#pragma once
// What the main window keeps in the settings file, as a plain struct: the window copies it to
// and from its controls, and Load and Save read and write it in the order its create and
// destroy handlers do.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ExIniFiles.h"

struct TFormSettings {
  bool NoProject = false;
  bool ShowHeapMemory = false;
  bool HeapVerify = false;
  std::int32_t Splash = 0;
  std::int32_t ActiveItemIndex = 0;
  std::wstring LastUseIDE;
  std::wstring BootSnd;
  std::vector<std::wstring> Actives{L"通常起動"};
  // The IDE version each project in progress was last started with, by the entry's text. In a
  // section of its own, "ActiveVersions", a line "VERSION=PATH" each: the path last, so that
  // it is kept as "Actives" keeps it, whatever "=" it holds.
  std::map<std::wstring, std::wstring> Versions;

  bool operator==(const TFormSettings&) const = default;

  // Reads in the window's creation order: "Actives" (replacing Actives only when the section
  // holds a line), then DelphiOption NP/HM/HV/Splash, BootOption ActiveItemIndex/LastUseIDE,
  // Path BootSnd, each with its default, then the versions (a line it cannot read is left out).
  // Sets ini.CurrentSection as it goes.
  void Load(TMemIniFileEx& ini);

  // Writes in the window's destruction order (DelphiOption, BootOption, Path, WriteLines
  // "Actives" with the empty-line marker off), then ini.UpdateFile(). The versions of entries
  // still in the list go just before "Actives", in its order; with none, no such section.
  void Save(TMemIniFileEx& ini) const;

  // Whether a version can be kept for an entry: its line must read back as written.
  static bool Rememberable(const std::wstring& version);
};
