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

namespace {
// How much of a full path is its root: "C:" or "\\server\share".
size_t RootLength(const std::wstring& path) {
  size_t end = path.find(L'\\');
  if (path.compare(0, 2, L"\\\\") == 0) {
    end = path.find(L'\\', 2);
    if (end != std::wstring::npos) end = path.find(L'\\', end + 1);
  }
  return end == std::wstring::npos ? path.size() : end;
}
} // namespace

std::wstring FoldedPath(const std::wstring& fullPath, const TPathFolding& folding) {
  // A short name the system made that differs from its long one holds a tilde (only a
  // name an administrator set by hand may not); without one, the long form differs at most
  // in case. Asking for it costs Wine milliseconds at every start.
  if (fullPath.find(L'~') == std::wstring::npos) return folding.Upper(fullPath);
  // The deepest part that is there takes its long form; the rest is kept as written.
  std::wstring head = fullPath, tail;
  for (;;) {
    if (std::wstring longer = folding.LongName(head); !longer.empty()) {
      head = std::move(longer);
      break;
    }
    const size_t cut = head.rfind(L'\\');
    if (cut == std::wstring::npos || cut <= RootLength(head)) break;
    tail = head.substr(cut) + tail;
    head.resize(cut);
  }
  return folding.Upper(head + tail);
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

std::wstring TaskbarAppId(const std::wstring& foldedSettings, const std::wstring& foldedExe) {
  if (foldedSettings == ChangeFileExt(foldedExe, L".INI")) return std::wstring();
  return InstanceName(foldedSettings);
}
