#pragma once
// The settings file beside the executable: single values in a current section, and whole
// sections as lists of lines.
#include "IniFiles.h"

class TMemIniFileEx : public TMemIniFile {
public:
  // The file is the executable's path with its extension replaced by ".ini"; loads it, or
  // startFrom while it is missing.
  TMemIniFileEx(const std::wstring& exePath, TTextFileSystem& files, const std::wstring& startFrom = {});

  // The section that the six single-value accessors act on; empty until the caller sets it.
  std::wstring CurrentSection;

  void WriteText(const std::wstring& key, const std::wstring& value);
  std::wstring ReadText(const std::wstring& key, const std::wstring& def) const;
  void WriteNumber(const std::wstring& key, std::int32_t value);
  std::int32_t ReadNumber(const std::wstring& key, std::int32_t def) const;
  void WriteFlag(const std::wstring& key, bool value);
  bool ReadFlag(const std::wstring& key, bool def) const;

  // Replaces the section by lines and moves it to the end of the file. The whole content is
  // parsed again, as a load would read it; with encodeEmpty an empty line is kept as the
  // marker "%空行%", otherwise it is dropped. A line is taken up to its first CR or LF, as
  // everything written is, but one that looks like "[name]" still starts a section.
  void WriteLines(const std::wstring& section, const std::vector<std::wstring>& lines, bool encodeEmpty);

  // Replaces lines by the section's stored lines, the marker read as an empty line; false, with
  // lines untouched, when the section is absent or holds no line.
  bool ReadLines(const std::wstring& section, std::vector<std::wstring>& lines) const;
};
