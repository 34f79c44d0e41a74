#include "IniFiles.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {
bool IsBlank(wchar_t c) { return static_cast<std::uint32_t>(c) <= 32u; }

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// Where key's line is in a section: the later one; lines.size() when there is none.
template <class Lines, class ViewOf> size_t FindKeyLine(const Lines& lines, std::wstring_view key, ViewOf view) {
  for (size_t i = lines.size(); i-- > 0;) {
    const std::wstring_view line = view(lines[i]);
    const size_t eq = line.find(L'=');
    if (eq != std::wstring_view::npos && SameName(line.substr(0, eq), key)) return i;
  }
  return lines.size();
}

std::optional<std::int32_t> ParseInteger(std::wstring_view text) {
  std::wstring hex;
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    hex = L"$";
    hex.append(text.substr(2));
    text = hex;
  }
  if (!text.empty() && text[0] == L'$') {
    const std::wstring_view digits = text.substr(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (wchar_t c : digits) {
      int d;
      if (c >= L'0' && c <= L'9')
        d = c - L'0';
      else if (c >= L'a' && c <= L'f')
        d = c - L'a' + 10;
      else if (c >= L'A' && c <= L'F')
        d = c - L'A' + 10;
      else
        return std::nullopt;
      value = value * 16 + std::uint64_t(d);
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Eight hexadecimal digits are the 32 bits as they stand: $FFFFFFFF is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  bool negative = false;
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
    negative = text[0] == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}
} // namespace

std::wstring_view FirstLine(std::wstring_view text) {
  return text.substr(0, std::min(text.find(L'\r'), text.find(L'\n')));
}

TMemIniFile::TMemIniFile(std::wstring fileName, TTextFileSystem& files, const std::wstring& startFrom)
    : fileName_(std::move(fileName)), files_(files) {
  std::optional<std::string> bytes = files_.ReadAll(fileName_);
  if (!bytes && !startFrom.empty()) bytes = files_.ReadAll(startFrom);
  if (!bytes) return;
  text_.reserve(bytes->size() + bytes->size() / 8);
  encoding_ = DecodeTextLines(*bytes, files_, text_, [this](size_t at, size_t length) {
    ParseLine(text_, sections_, {at, length});
  });
}

TMemIniFile::TSection TMemIniFile::NewSection(std::wstring& text, std::wstring_view name) {
  TSection section;
  section.Header = {text.size(), name.size() + 2};
  section.Name = {text.size() + 1, name.size()};
  text.append(1, L'[').append(name).append(1, L']');
  return section;
}

// Adds one line to sections the way loading reads a file: stripped of codes 0 to 32, ";"
// comments and lines before the first header dropped, a duplicated header starting a section
// of its own, and blanks around the first "=" removed.
void TMemIniFile::ParseLine(std::wstring& text, std::vector<TSection>& sections, TSpan line) {
  const auto strip = [&text](TSpan s) {
    while (s.Length > 0 && IsBlank(text[s.At])) ++s.At, --s.Length;
    while (s.Length > 0 && IsBlank(text[s.At + s.Length - 1])) --s.Length;
    return s;
  };
  line = strip(line);
  if (line.Length == 0 || text[line.At] == L';') return;
  if (line.Length >= 2 && text[line.At] == L'[' && text[line.At + line.Length - 1] == L']') {
    const TSpan name = strip({line.At + 1, line.Length - 2});
    // Copied first: appending a view of text to text itself would read freed memory.
    const std::wstring copy = text.substr(name.At, name.Length);
    sections.push_back(NewSection(text, copy));
    return;
  }
  if (sections.empty()) return;
  std::vector<TSpan>& lines = sections.back().Lines;
  const size_t eq = std::wstring_view(text).substr(line.At, line.Length).find(L'=');
  if (eq == std::wstring_view::npos) {
    lines.push_back(line);
    return;
  }
  const TSpan key = strip({line.At, eq}), value = strip({line.At + eq + 1, line.Length - eq - 1});
  if (key.Length == eq && value.At == line.At + eq + 1) {
    lines.push_back(line);
    return;
  }
  std::wstring joined = text.substr(key.At, key.Length);
  joined.append(1, L'=').append(text, value.At, value.Length);
  lines.push_back({text.size(), joined.size()});
  text.append(joined);
}

const TMemIniFile::TSection* TMemIniFile::FindSection(std::wstring_view name) const {
  for (size_t i = sections_.size(); i-- > 0;)
    if (SameName(View(sections_[i].Name), name)) return &sections_[i];
  return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(std::wstring_view name) {
  return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

std::optional<std::wstring_view> TMemIniFile::FindValue(std::wstring_view section, std::wstring_view key) const {
  const TSection* s = FindSection(section);
  if (!s) return std::nullopt;
  const size_t i = FindKeyLine(s->Lines, key, [this](TSpan line) { return View(line); });
  if (i == s->Lines.size()) return std::nullopt;
  const std::wstring_view line = View(s->Lines[i]);
  return line.substr(line.find(L'=') + 1);
}

std::wstring TMemIniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& def) const {
  const auto value = FindValue(section, key);
  return value ? std::wstring(*value) : def;
}

void TMemIniFile::WriteString(const std::wstring& sectionName, const std::wstring& keyName,
                              const std::wstring& valueText) {
  const std::wstring_view section = FirstLine(sectionName), key = FirstLine(keyName), value = FirstLine(valueText);
  TSection* s = FindSection(section);
  if (!s) {
    sections_.push_back(NewSection(text_, section));
    s = &sections_.back();
  }
  const TSpan line{text_.size(), key.size() + 1 + value.size()};
  text_.append(key).append(1, L'=').append(value);
  const size_t i = FindKeyLine(s->Lines, key, [this](TSpan l) { return View(l); });
  if (i == s->Lines.size())
    s->Lines.push_back(line);
  else
    s->Lines[i] = line;
}

std::int32_t TMemIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, std::int32_t def) const {
  const auto value = FindValue(section, key);
  return value ? ParseInteger(*value).value_or(def) : def;
}

void TMemIniFile::WriteInteger(const std::wstring& section, const std::wstring& key, std::int32_t value) {
  WriteString(section, key, std::to_wstring(value));
}

bool TMemIniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const std::wstring& section, const std::wstring& key, bool value) {
  WriteString(section, key, value ? L"1" : L"0");
}

bool TMemIniFile::SectionExists(const std::wstring& section) const { return FindSection(section) != nullptr; }

std::vector<std::wstring> TMemIniFile::ReadSectionValues(const std::wstring& section) const {
  std::vector<std::wstring> lines;
  if (const TSection* s = FindSection(section)) {
    lines.reserve(s->Lines.size());
    for (const TSpan line : s->Lines) lines.emplace_back(View(line));
  }
  return lines;
}

void TMemIniFile::EraseSection(const std::wstring& section) {
  if (const TSection* s = FindSection(section)) sections_.erase(sections_.begin() + (s - sections_.data()));
}

std::vector<std::wstring_view> TMemIniFile::GetStrings() const {
  size_t count = 0;
  for (const TSection& s : sections_) count += s.Lines.size() + 2;
  std::vector<std::wstring_view> lines;
  lines.reserve(count);
  for (const TSection& s : sections_) {
    lines.push_back(View(s.Header));
    for (const TSpan line : s.Lines) lines.push_back(View(line));
    lines.emplace_back();
  }
  return lines;
}

void TMemIniFile::SetStrings(const std::vector<std::wstring_view>& lines) {
  // Lines that are views of text_ are copied aside first, so that text_ can be refilled in
  // place: a new "Actives" of many lines then reuses the memory of the old one.
  const std::less<const wchar_t*> before;
  const wchar_t* const first = text_.data();
  const wchar_t* const last = first + text_.size();
  std::wstring own;
  std::vector<size_t> ownAt(lines.size(), std::wstring::npos);
  size_t length = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::wstring_view line = lines[i];
    length += line.size();
    if (!line.empty() && !before(line.data(), first) && before(line.data(), last)) {
      ownAt[i] = own.size();
      own.append(line);
    }
  }
  text_.clear();
  text_.reserve(length + length / 8);
  sections_.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::wstring_view line =
        ownAt[i] == std::wstring::npos ? lines[i] : std::wstring_view(own).substr(ownAt[i], lines[i].size());
    const TSpan span{text_.size(), line.size()};
    text_.append(line);
    ParseLine(text_, sections_, span);
  }
}

void TMemIniFile::UpdateFile() { files_.WriteAtomically(fileName_, EncodeText(GetStrings(), files_, encoding_)); }
