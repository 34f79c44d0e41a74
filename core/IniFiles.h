#pragma once
// An INI file held whole in memory: an ordered list of sections, each an ordered list of lines.
// It is read when constructed and written only by UpdateFile; dropping an instance without
// UpdateFile discards its changes.
//
// Section and key names match without regard to the case of ASCII letters. Where a section
// name occurs more than once, or a key more than once in one section, the later occurrence is
// the one read, overwritten or erased.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TextFile.h"

class TMemIniFile {
public:
  // Loads the file; a missing file gives empty content, one that cannot be read EFileError.
  TMemIniFile(std::wstring fileName, TTextFileSystem& files);
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::wstring& FileName() const { return fileName_; }

  // The value as stored; def when the section or the key is absent.
  std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const;
  // Replaces the key's line in place, else appends it to the section, else appends the section.
  void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);

  // Decimal with an optional sign, or hexadecimal after "$", "0x" or "0X"; def for anything
  // else and for a decimal value outside 32 bits.
  std::int32_t ReadInteger(const std::wstring& section, const std::wstring& key, std::int32_t def) const;
  void WriteInteger(const std::wstring& section, const std::wstring& key, std::int32_t value);

  // An integer that is not 0; def when the text is no integer.
  bool ReadBool(const std::wstring& section, const std::wstring& key, bool def) const;
  void WriteBool(const std::wstring& section, const std::wstring& key, bool value);

  bool SectionExists(const std::wstring& section) const;
  // The section's stored lines, whole ("key=value" lines as they stand); empty when absent.
  std::vector<std::wstring> ReadSectionValues(const std::wstring& section) const;
  void EraseSection(const std::wstring& section);

  // The whole content as lines: for each section its header, its lines and one empty line.
  std::vector<std::wstring> GetStrings() const;
  // Replaces the whole content by the parse of lines, as a load does.
  void SetStrings(std::vector<std::wstring> lines);

  // Writes the whole content to the file, every line ended by CR LF.
  void UpdateFile();

private:
  struct TSection {
    std::wstring Name;
    std::vector<std::wstring> Lines;
  };

  const TSection* FindSection(std::wstring_view name) const;
  TSection* FindSection(std::wstring_view name);
  const std::wstring* FindValue(const std::wstring& section, const std::wstring& key) const;

  std::wstring fileName_;
  TTextFileSystem& files_;
  std::vector<TSection> sections_;
};
