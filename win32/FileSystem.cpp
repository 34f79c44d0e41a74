#include "FileSystem.h"

#include <windows.h>

#include "PathParts.h"

bool DirectoryExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::wstring& path) {
  std::wstring folder = path;
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  if (folder.empty() || DirectoryExists(folder)) return !folder.empty();
  const std::wstring parent = ParentFolder(folder);
  if (parent != folder && !ForceDirectories(parent)) return false;
  return CreateDirectoryW(folder.c_str(), nullptr) || DirectoryExists(folder);
}

std::wstring GetCurrentDir() {
  std::wstring dir(GetCurrentDirectoryW(0, nullptr), L'\0');
  dir.resize(GetCurrentDirectoryW(DWORD(dir.size()), dir.data()));
  return dir;
}

bool SetCurrentDir(const std::wstring& path) { return SetCurrentDirectoryW(path.c_str()); }

std::wstring FullPathName(const std::wstring& path) {
  // Asked again while the answer grows: the current directory may change between the calls.
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    if (n < full.size()) {
      full.resize(n);
      return full;
    }
    full.resize(n);
  }
}
