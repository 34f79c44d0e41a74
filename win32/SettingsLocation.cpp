#include "SettingsLocation.h"

#include <windows.h>
#include <shlobj.h>

#include "PathParts.h"
#include "ScopedWin.h"
#include "SettingsPlace.h"

namespace {
// Tried with a new file that the system deletes when its handle closes, so that nothing is
// left behind, not even by a crash; an empty file left there would decide every later start.
bool ExistsOrCanBeMade(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  TScopedFile probe(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return probe || GetLastError() == ERROR_FILE_EXISTS;
}

std::wstring RoamingAppData() {
  wchar_t folder[MAX_PATH]; // the call's contract: MAX_PATH characters
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
  return folder;
}
} // namespace

std::wstring LocateSettingsFile(const std::wstring& exePath) {
  return SettingsFilePath(exePath, ExistsOrCanBeMade, RoamingAppData);
}

void MakeSettingsFolder(const std::wstring& settingsFile) {
  const std::wstring folder = ExtractFilePath(settingsFile);
  if (folder.empty() || GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  for (size_t at = folder.find(L'\\'); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
    if (at > 0 && folder[at - 1] != L'\\' && folder[at - 1] != L':') CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
}
