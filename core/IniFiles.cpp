#include "IniFiles.h"

#include <optional>
#include <utility>

namespace {
bool IsBlank(wchar_t c) { return static_cast<std::uint32_t>(c) <= 32u; }

std::wstring_view Strip(std::wstring_view s) {
  size_t first = 0, last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// The key of a "key=value" line; nullopt for a line without "=".
std::optional<std::wstring_view> KeyOf(std::wstring_view line) {
  const size_t eq = line.find(L'=');
  if (eq == std::wstring_view::npos) return std::nullopt;
  return line.substr(0, eq);
}

// Index of the key's later line in lines; npos when there is none.
size_t FindKeyLine(const std::vector<std::wstring>& lines, std::wstring_view key) {
  for (size_t i = lines.size(); i-- > 0;) {
    const auto k = KeyOf(lines[i]);
    if (k && SameName(*k, key)) return i;
  }
  return std::wstring::npos;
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

// Parses lines into sections the way loading reads a file: stripped of codes 0 to 32, ";"
// comments and lines before the first header dropped, and a duplicated header starting a
// section of its own.
template <class Section>
class TParser {
public:
  explicit TParser(std::vector<Section>& sections) : sections_(sections) {}

  void operator()(std::wstring_view line) {
    line = Strip(line);
    if (line.empty() || line.front() == L';') return;
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
      sections_.push_back(Section{std::wstring(Strip(line.substr(1, line.size() - 2))), {}});
      open_ = &sections_.back().Lines;
      return;
    }
    if (!open_) return;
    const size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) {
      open_->emplace_back(line);
      return;
    }
    const std::wstring_view key = Strip(line.substr(0, eq)), value = Strip(line.substr(eq + 1));
    std::wstring stored;
    stored.reserve(key.size() + 1 + value.size());
    stored.append(key).append(1, L'=').append(value);
    open_->push_back(std::move(stored));
  }

private:
  std::vector<Section>& sections_;
  std::vector<std::wstring>* open_ = nullptr;
};
} // namespace

TMemIniFile::TMemIniFile(std::wstring fileName, TTextFileSystem& files) : fileName_(std::move(fileName)), files_(files) {
  const std::optional<std::string> bytes = files_.ReadAll(fileName_);
  if (!bytes) return;
  TParser<TSection> parse(sections_);
  DecodeTextLines(*bytes, files_, std::ref(parse));
}

const TMemIniFile::TSection* TMemIniFile::FindSection(std::wstring_view name) const {
  for (size_t i = sections_.size(); i-- > 0;)
    if (SameName(sections_[i].Name, name)) return &sections_[i];
  return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(std::wstring_view name) {
  return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

const std::wstring* TMemIniFile::FindValue(const std::wstring& section, const std::wstring& key) const {
  const TSection* s = FindSection(section);
  if (!s) return nullptr;
  const size_t i = FindKeyLine(s->Lines, key);
  return i == std::wstring::npos ? nullptr : &s->Lines[i];
}

std::wstring TMemIniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& def) const {
  const std::wstring* line = FindValue(section, key);
  return line ? line->substr(line->find(L'=') + 1) : def;
}

void TMemIniFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  TSection* s = FindSection(section);
  if (!s) {
    sections_.push_back(TSection{section, {}});
    s = &sections_.back();
  }
  std::wstring line = key + L'=' + value;
  const size_t i = FindKeyLine(s->Lines, key);
  if (i == std::wstring::npos)
    s->Lines.push_back(std::move(line));
  else
    s->Lines[i] = std::move(line);
}

std::int32_t TMemIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, std::int32_t def) const {
  const std::wstring* line = FindValue(section, key);
  if (!line) return def;
  return ParseInteger(std::wstring_view(*line).substr(line->find(L'=') + 1)).value_or(def);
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
  const TSection* s = FindSection(section);
  return s ? s->Lines : std::vector<std::wstring>();
}

void TMemIniFile::EraseSection(const std::wstring& section) {
  if (const TSection* s = FindSection(section)) sections_.erase(sections_.begin() + (s - sections_.data()));
}

std::vector<std::wstring> TMemIniFile::GetStrings() const {
  size_t count = 0;
  for (const TSection& s : sections_) count += s.Lines.size() + 2;
  std::vector<std::wstring> lines;
  lines.reserve(count);
  for (const TSection& s : sections_) {
    lines.push_back(L'[' + s.Name + L']');
    lines.insert(lines.end(), s.Lines.begin(), s.Lines.end());
    lines.emplace_back();
  }
  return lines;
}

void TMemIniFile::SetStrings(std::vector<std::wstring> lines) {
  std::vector<TSection> sections;
  TParser<TSection> parse(sections);
  for (const std::wstring& line : lines) parse(line);
  sections_ = std::move(sections);
}

void TMemIniFile::UpdateFile() {
  size_t length = 0;
  for (const TSection& s : sections_) {
    length += s.Name.size() + 6;
    for (const std::wstring& line : s.Lines) length += line.size() + 2;
  }
  std::wstring text;
  text.reserve(length);
  for (const TSection& s : sections_) {
    text.append(1, L'[').append(s.Name).append(L"]\r\n");
    for (const std::wstring& line : s.Lines) text.append(line).append(L"\r\n");
    text.append(L"\r\n");
  }
  files_.WriteAtomically(fileName_, EncodeText(text, files_));
}
