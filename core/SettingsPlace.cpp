#include "SettingsPlace.h"

#include <cstdint>

#include "PathParts.h"

TSettingsPlace SettingsFilePath(const std::wstring& exePath, const TSettingsFacts& facts) {
  const std::wstring beside = ChangeFileExt(exePath, L".ini");
  const TSettingsFileState besideState = facts.State(beside);
  if (besideState == TSettingsFileState::sfWritable) return {beside, {}};
  std::wstring folder = facts.AppData();
  if (folder.empty()) return {beside, {}};
  if (folder.back() != L'\\') folder += L'\\';
  const std::wstring appData = folder + L"Quorvane\\" + ExtractFileName(beside);
  if (facts.State(appData) != TSettingsFileState::sfMissing) return {appData, {}};
  if (besideState == TSettingsFileState::sfMissing && facts.CanMake(beside)) return {beside, {}};
  return {appData, besideState == TSettingsFileState::sfReadOnly ? beside : std::wstring()};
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
