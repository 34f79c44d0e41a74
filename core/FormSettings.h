#pragma once
// The state the main window keeps between runs, read in the order its creation wants and
// written in the order its destruction wants. The window copies it to and from its controls.
#include <cstdint>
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

  bool operator==(const TFormSettings&) const = default;

  // "Actives" first (kept as it is when the section holds no line), then every value with its
  // default.
  void Load(TMemIniFileEx& ini);
  // Every value, then "Actives" last, then the file to disk.
  void Save(TMemIniFileEx& ini) const;
};
