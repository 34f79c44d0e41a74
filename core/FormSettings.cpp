#include "FormSettings.h"

#include <set>

namespace {
const wchar_t* const VersionsSection = L"ActiveVersions";

std::wstring_view Stripped(std::wstring_view s) {
  while (!s.empty() && s.front() <= L' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= L' ') s.remove_suffix(1);
  return s;
}

// The entry as "Actives" gives it back at the next load: its first line, stripped, and blanks
// around its first "=" gone.
std::wstring AsReloaded(const std::wstring& entry) {
  const std::wstring_view line = Stripped(FirstLine(entry));
  const size_t eq = line.find(L'=');
  if (eq == std::wstring_view::npos) return std::wstring(line);
  return std::wstring(Stripped(line.substr(0, eq))) + L"=" + std::wstring(Stripped(line.substr(eq + 1)));
}
} // namespace

bool TFormSettings::Rememberable(const std::wstring& version) {
  // The parse strips blanks, ends a key at the first "=", and takes ";" or "[" at the start
  // for a comment or a header.
  return !version.empty() && version.find_first_of(L"=\r\n") == std::wstring::npos && version.front() > L' ' &&
         version.back() > L' ' && version.front() != L';' && version.front() != L'[';
}

void TFormSettings::Load(TMemIniFileEx& ini) {
  ini.ReadLines(L"Actives", Actives);
  ini.CurrentSection = L"DelphiOption";
  NoProject = ini.ReadFlag(L"NP", false);
  ShowHeapMemory = ini.ReadFlag(L"HM", false);
  HeapVerify = ini.ReadFlag(L"HV", false);
  Splash = ini.ReadNumber(L"Splash", 0);
  ini.CurrentSection = L"BootOption";
  ActiveItemIndex = ini.ReadNumber(L"ActiveItemIndex", 0);
  LastUseIDE = ini.ReadText(L"LastUseIDE", L"");
  ini.CurrentSection = L"Path";
  BootSnd = ini.ReadText(L"BootSnd", L"");
  std::vector<std::wstring> lines;
  ini.ReadLines(VersionsSection, lines);
  // Most files have no versions: no set of a long list is made for them.
  if (lines.empty()) return;
  // A line for a path the list no longer holds is as good as gone.
  const std::set<std::wstring> listed(Actives.begin() + 1, Actives.end());
  for (const std::wstring& line : lines) {
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos || eq == 0 || eq + 1 == line.size() || !listed.count(line.substr(eq + 1))) continue;
    Versions[line.substr(eq + 1)] = line.substr(0, eq);
  }
}

void TFormSettings::Save(TMemIniFileEx& ini) const {
  ini.CurrentSection = L"DelphiOption";
  ini.WriteFlag(L"NP", NoProject);
  ini.WriteFlag(L"HM", ShowHeapMemory);
  ini.WriteFlag(L"HV", HeapVerify);
  ini.WriteNumber(L"Splash", Splash);
  ini.CurrentSection = L"BootOption";
  ini.WriteNumber(L"ActiveItemIndex", ActiveItemIndex);
  ini.WriteText(L"LastUseIDE", LastUseIDE);
  ini.CurrentSection = L"Path";
  ini.WriteText(L"BootSnd", BootSnd);
  // The normal start, first, never has a version; a path listed twice has one line.
  std::vector<std::wstring> versions;
  std::set<std::wstring> written;
  for (size_t i = 1; i < Actives.size(); ++i) {
    const auto v = Versions.find(Actives[i]);
    if (v == Versions.end() || !Rememberable(v->second)) continue;
    const std::wstring path = AsReloaded(v->first);
    if (!path.empty() && written.insert(path).second) versions.push_back(v->second + L"=" + path);
  }
  if (!versions.empty())
    ini.WriteLines(VersionsSection, versions, false);
  else
    ini.EraseSection(VersionsSection);
  ini.WriteLines(L"Actives", Actives, false);
  ini.UpdateFile();
}
