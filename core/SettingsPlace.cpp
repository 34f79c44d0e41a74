#include "SettingsPlace.h"

#include <cstdint>

#include "PathParts.h"

std::wstring SettingsFilePath(const std::wstring& exePath, const std::function<bool(const std::wstring& path)>& usable,
                              const std::function<std::wstring()>& appData) {
  const std::wstring beside = ChangeFileExt(exePath, L".ini");
  if (usable(beside)) return beside;
  std::wstring folder = appData();
  if (folder.empty()) return beside;
  if (folder.back() != L'\\') folder += L'\\';
  return folder + L"Quorvane\\" + ExtractFileName(beside);
}

std::wstring InstanceName(const std::wstring& foldedPath) {
  // FNV-1a over the UTF-16 code units; 64 bits leave no collision a user will meet.
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (wchar_t c : foldedPath)
    for (unsigned part : {unsigned(c) & 0xFFu, (unsigned(c) >> 8) & 0xFFu}) {
      hash ^= part;
      hash *= 0x100000001B3u;
    }
  static const wchar_t digits[] = L"0123456789ABCDEF";
  std::wstring name = L"Quorvane.";
  for (int shift = 60; shift >= 0; shift -= 4) name += digits[(hash >> shift) & 0xF];
  return name;
}
