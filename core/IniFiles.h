#pragma once
// An INI file held whole in memory: an ordered list of sections, each an ordered list of lines.
// It is read when constructed and written only by UpdateFile; dropping an instance without
// UpdateFile discards its changes.
//
// Section and key names match without regard to the case of ASCII letters. Where a section
// name occurs more than once, or a key more than once in one section, the later occurrence is
// the one read, overwritten or erased.
//
// Nothing written can add a line of its own: every section name, key, value and line given is
// taken up to its first CR or LF.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

// Text up to its first CR or LF, so that it stays on one line.
std::wstring_view FirstLine(std::wstring_view text);

class TMemIniFile {
public:
  // Loads the file; a missing file gives empty content, one that cannot be read EFileError.
  // With startFrom, a missing file loads that file instead (where it is still to be made
  // from another), and the saves go to fileName.
  TMemIniFile(std::wstring fileName, TTextFileSystem& files, const std::wstring& startFrom = {});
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
  // The lines are views of this object's own text, valid until its next change.
  std::vector<std::wstring_view> GetStrings() const;
  // Replaces the whole content by the parse of lines, as a load does; lines may be views
  // from GetStrings.
  void SetStrings(const std::vector<std::wstring_view>& lines);

  // Writes the whole content to the file, every line ended by CR LF, in the encoding it was
  // read in as far as the content allows (EncodeText).
  void UpdateFile();

private:
  // All text lives in text_; sections and lines are places in it, so that a file of many
  // lines loads and parses without one allocation per line. Replaced text stays unused in
  // text_ until the next SetStrings.
  struct TSpan {
    size_t At = 0, Length = 0;
  };
  struct TSection {
    TSpan Header; // "[name]"
    TSpan Name;
    std::vector<TSpan> Lines;
  };

  static void ParseLine(std::wstring& text, std::vector<TSection>& sections, TSpan line);
  static TSection NewSection(std::wstring& text, std::wstring_view name);
  std::wstring_view View(TSpan span) const { return std::wstring_view(text_).substr(span.At, span.Length); }
  const TSection* FindSection(std::wstring_view name) const;
  TSection* FindSection(std::wstring_view name);
  // The value of the key's later line in the section; nullopt when either is absent.
  std::optional<std::wstring_view> FindValue(std::wstring_view section, std::wstring_view key) const;

  std::wstring fileName_;
  TTextFileSystem& files_;
  TTextEncoding encoding_ = TTextEncoding::Cp932;
  std::wstring text_;
  std::vector<TSection> sections_;
};
