#include "ExIniFiles.h"

#include "PathParts.h"

namespace {
const std::wstring EmptyLineMarker = L"%空行%";
}

TMemIniFileEx::TMemIniFileEx(const std::wstring& exePath, TTextFileSystem& files, const std::wstring& startFrom)
    : TMemIniFile(ChangeFileExt(exePath, L".ini"), files, startFrom) {}

void TMemIniFileEx::WriteText(const std::wstring& key, const std::wstring& value) {
  WriteString(CurrentSection, key, value);
}

std::wstring TMemIniFileEx::ReadText(const std::wstring& key, const std::wstring& def) const {
  return ReadString(CurrentSection, key, def);
}

void TMemIniFileEx::WriteNumber(const std::wstring& key, std::int32_t value) {
  WriteInteger(CurrentSection, key, value);
}

std::int32_t TMemIniFileEx::ReadNumber(const std::wstring& key, std::int32_t def) const {
  return ReadInteger(CurrentSection, key, def);
}

void TMemIniFileEx::WriteFlag(const std::wstring& key, bool value) { WriteBool(CurrentSection, key, value); }

bool TMemIniFileEx::ReadFlag(const std::wstring& key, bool def) const { return ReadBool(CurrentSection, key, def); }

void TMemIniFileEx::WriteLines(const std::wstring& section, const std::vector<std::wstring>& lines, bool encodeEmpty) {
  const std::wstring name(FirstLine(section));
  EraseSection(name);
  std::vector<std::wstring_view> content = GetStrings();
  const std::wstring header = L'[' + name + L']';
  content.reserve(content.size() + 1 + lines.size());
  content.push_back(header);
  for (const std::wstring& line : lines) {
    const std::wstring_view first = FirstLine(line);
    content.push_back(encodeEmpty && first.empty() ? std::wstring_view(EmptyLineMarker) : first);
  }
  SetStrings(content);
}

bool TMemIniFileEx::ReadLines(const std::wstring& section, std::vector<std::wstring>& lines) const {
  std::vector<std::wstring> stored = ReadSectionValues(section);
  if (stored.empty()) return false;
  for (std::wstring& line : stored)
    if (line == EmptyLineMarker) line.clear();
  lines = std::move(stored);
  return true;
}
