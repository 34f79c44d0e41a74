#include "OneLauncher.h"

#include "Application.h"
#include "SettingsLocation.h"

const std::wstring& SettingsFile() {
  static const std::wstring file = LocateSettingsFile(Application().ExeName());
  return file;
}
