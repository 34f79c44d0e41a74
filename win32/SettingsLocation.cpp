#include "SettingsLocation.h"

#include <windows.h>
#include <shlobj.h>

#include "FileSystem.h"
#include "ScopedWin.h"

namespace {
// Open and closed at once; a file another program holds without sharing is busy, not barred.
bool Opens(const std::wstring& path, DWORD access) {
  TScopedFile file(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
  return file || GetLastError() == ERROR_SHARING_VIOLATION;
}

// Tried with a new file that the system deletes when its handle closes, so that nothing is
// left behind, not even by a crash; an empty file left there would decide every later start.
bool CanMake(const std::wstring& path) {
  TScopedFile probe(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return bool(probe);
}

// The system sets APPDATA in every logon's environment to the roaming application data
// folder, the shell's CSIDL_APPDATA; reading it costs nothing, where asking the shell loads
// it (megabytes and tens of milliseconds, at every first start). A process started with an
// environment of its maker's choosing may lack the variable or carry a relative path: then
// the shell answers.
bool IsFullPath(const std::wstring& path) {
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\');
}

std::wstring RoamingAppData() {
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = GetEnvironmentVariableW(L"APPDATA", folder.data(), DWORD(folder.size()));
  if (length >= folder.size()) {
    folder.resize(length);
    length = GetEnvironmentVariableW(L"APPDATA", folder.data(), DWORD(folder.size()));
  }
  folder.resize(length < folder.size() ? length : 0);
  if (IsFullPath(folder)) return folder;
  wchar_t shell[MAX_PATH]; // the call's contract: MAX_PATH characters
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shell))) return std::wstring();
  return shell;
}
} // namespace

TSettingsFileState SettingsFileState(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TSettingsFileState::sfMissing;
  const bool readable = !(attributes & FILE_ATTRIBUTE_DIRECTORY) && Opens(path, GENERIC_READ);
  // Wine opens a file with the read-only attribute for writing when root asks; Windows never.
  if (readable && !(attributes & FILE_ATTRIBUTE_READONLY) && Opens(path, GENERIC_WRITE)) return TSettingsFileState::sfWritable;
  return readable ? TSettingsFileState::sfReadOnly : TSettingsFileState::sfUnreadable;
}

TSettingsPlace LocateSettingsFile(const std::wstring& exePath, const std::function<std::wstring()>& appData) {
  return SettingsFilePath(exePath, {SettingsFileState, CanMake, appData ? appData : RoamingAppData});
}

std::wstring SystemFoldedPath(const std::wstring& path) {
  TPathFolding folding;
  folding.LongName = [](const std::wstring& p) {
    std::wstring longer(GetLongPathNameW(p.c_str(), nullptr, 0), L'\0');
    if (longer.empty()) return longer;
    longer.resize(GetLongPathNameW(p.c_str(), longer.data(), DWORD(longer.size())));
    return longer;
  };
  folding.Upper = [](const std::wstring& text) {
    std::wstring folded(text.size(), L'\0');
    if (!text.empty())
      LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.c_str(), int(text.size()), folded.data(), int(folded.size()));
    return folded;
  };
  return FoldedPath(FullPathName(path), folding);
}
