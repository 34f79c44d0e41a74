#include "IdeRegistry.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "CommaText.h"
#include "Errors.h"
#include "PathParts.h"

const wchar_t* const IdeRootKey = L"Software\\Borland\\Delphi";
const wchar_t* const ClosedProjectsKey = L"Closed Projects";
const wchar_t* const LaterIdeVendors[3] = {L"Software\\Borland\\BDS", L"Software\\CodeGear\\BDS",
                                           L"Software\\Embarcadero\\BDS"};

namespace {
const wchar_t* const VendorNames[3] = {L"Borland", L"CodeGear", L"Embarcadero"};

struct TKnownVersion {
  size_t Vendor;
  const wchar_t* Key;
  const wchar_t* Product;
};
// The later IDE's versions by the number of their key, as the IDE's makers number them (its
// "product version"); the number also names the install folder.
const TKnownVersion KnownVersions[] = {
    {0, L"3.0", L"Delphi 2005"},  {0, L"4.0", L"Delphi 2006"},  {0, L"5.0", L"Delphi 2007"},
    {1, L"6.0", L"Delphi 2009"},  {1, L"7.0", L"Delphi 2010"},  {2, L"8.0", L"Delphi XE"},
    {2, L"9.0", L"Delphi XE2"},   {2, L"10.0", L"Delphi XE3"},  {2, L"11.0", L"Delphi XE4"},
    {2, L"12.0", L"Delphi XE5"},  {2, L"14.0", L"Delphi XE6"},  {2, L"15.0", L"Delphi XE7"},
    {2, L"16.0", L"Delphi XE8"},  {2, L"17.0", L"Delphi 10"},   {2, L"18.0", L"Delphi 10.1"},
    {2, L"19.0", L"Delphi 10.2"}, {2, L"20.0", L"Delphi 10.3"}, {2, L"21.0", L"Delphi 10.4"},
    {2, L"22.0", L"Delphi 11"},   {2, L"23.0", L"Delphi 12"},   {2, L"37.0", L"Delphi 13"},
};

std::wstring VersionKeyPath(const std::wstring& version) { return std::wstring(IdeRootKey) + L"\\" + version; }
std::wstring LaterKeyPath(size_t vendor, const std::wstring& key) {
  return std::wstring(LaterIdeVendors[vendor]) + L"\\" + key;
}
// A text no key of the IDE's root can bear, since a key's name holds no "\\": a later version's
// text where its plain one is taken.
std::wstring QualifiedText(size_t vendor, const std::wstring& key) {
  return std::wstring(VendorNames[vendor]) + L"\\BDS\\" + key;
}

struct TLaterKey {
  size_t Vendor;
  std::wstring Key;
  bool Qualified; // named by its path, which no key of the root can be taken for
};

std::optional<TLaterKey> ParseLaterText(const std::wstring& text) {
  for (size_t v = 0; v < std::size(VendorNames); ++v) {
    const std::wstring qualified = QualifiedText(v, L"");
    if (text.size() > qualified.size() && SameTextAscii(text.substr(0, qualified.size()), qualified) &&
        text.find(L'\\', qualified.size()) == std::wstring::npos)
      return TLaterKey{v, text.substr(qualified.size()), true};
  }
  if (text.find(L'\\') != std::wstring::npos) return std::nullopt;
  for (const TKnownVersion& known : KnownVersions)
    if (SameTextAscii(text, LaterIdeText(known.Vendor, known.Key))) return TLaterKey{known.Vendor, known.Key, false};
  for (size_t v = 0; v < std::size(VendorNames); ++v) {
    const std::wstring tail = std::wstring(L" (") + VendorNames[v] + L")";
    if (text.size() > 4 + tail.size() && SameTextAscii(text.substr(0, 4), L"BDS ") &&
        SameTextAscii(text.substr(text.size() - tail.size()), tail)) {
      const std::wstring key = text.substr(4, text.size() - 4 - tail.size());
      // A known key is named by its product, so this form names only the others.
      if (LaterIdeText(v, key) == L"BDS " + key + tail)
        return TLaterKey{v, key, false};
    }
  }
  return std::nullopt;
}

// A key's number as major and minor part, for the order of time; a name that is no number
// comes after all numbers.
std::pair<long, long> KeyNumber(const std::wstring& key) {
  constexpr std::pair<long, long> none{LONG_MAX, LONG_MAX};
  const size_t dot = key.find(L'.');
  auto number = [](const std::wstring& digits) -> long {
    if (digits.empty() || digits.size() > 6) return -1;
    long n = 0;
    for (wchar_t c : digits) {
      if (c < L'0' || c > L'9') return -1;
      n = n * 10 + (c - L'0');
    }
    return n;
  };
  const long major = number(key.substr(0, dot));
  const long minor = dot == std::wstring::npos ? 0 : number(key.substr(dot + 1));
  if (major < 0 || minor < 0) return none;
  return {major, minor};
}

bool SameTextAsAny(const std::wstring& text, const std::vector<TIdeVersion>& versions) {
  return std::any_of(versions.begin(), versions.end(),
                     [&](const TIdeVersion& v) { return SameTextAscii(v.Text, text); });
}
} // namespace

std::wstring LaterIdeText(size_t vendor, const std::wstring& key) {
  for (const TKnownVersion& known : KnownVersions)
    if (known.Vendor == vendor && key == known.Key) return std::wstring(known.Product) + L" (" + key + L")";
  return L"BDS " + key + L" (" + VendorNames[vendor] + L")";
}

std::vector<TIdeVersion> ListIdeVersionKeys(TRegistryHive& hive) {
  std::vector<TIdeVersion> versions;
  if (auto root = hive.OpenKey(IdeRootKey, TKeyAccess::kaRead))
    for (std::wstring& name : root->SubKeyNames()) versions.push_back({name, VersionKeyPath(name), false});
  struct TFound {
    size_t Vendor;
    std::wstring Key;
  };
  std::vector<TFound> later;
  for (size_t v = 0; v < std::size(LaterIdeVendors); ++v)
    if (auto vendor = hive.OpenExistingKey(LaterIdeVendors[v], TKeyAccess::kaRead))
      for (std::wstring& key : vendor->SubKeyNames()) later.push_back({v, std::move(key)});
  std::stable_sort(later.begin(), later.end(),
                   [](const TFound& a, const TFound& b) { return KeyNumber(a.Key) < KeyNumber(b.Key); });
  for (const TFound& f : later) {
    std::wstring text = LaterIdeText(f.Vendor, f.Key);
    if (SameTextAsAny(text, versions)) text = QualifiedText(f.Vendor, f.Key);
    versions.push_back({text, LaterKeyPath(f.Vendor, f.Key), true});
  }
  return versions;
}

TIdeVersion IdeVersionKey(TRegistryHive& hive, const std::wstring& text) {
  const TIdeVersion under{text, VersionKeyPath(text), false};
  const auto later = ParseLaterText(text);
  if (!later) return under;
  if (!later->Qualified && hive.OpenExistingKey(under.KeyPath, TKeyAccess::kaRead)) return under;
  return {text, LaterKeyPath(later->Vendor, later->Key), true};
}

std::wstring RegDataText(const std::wstring& name, const TRegData& data) {
  if (data.Type != TRegDataType::rdString && data.Type != TRegDataType::rdExpandString) throw ERegistryException(FormatText(L"'%s' のデータ型が不正です", name));
  return data.Data.substr(0, data.Data.find(L'\0'));
}

std::vector<std::wstring> ListIdeVersions(TRegistryHive& hive) {
  std::vector<std::wstring> texts;
  for (TIdeVersion& v : ListIdeVersionKeys(hive)) texts.push_back(std::move(v.Text));
  return texts;
}

std::wstring HistoryValuePath(const std::wstring& text) {
  std::wstring quoted = text;
  std::replace(quoted.begin(), quoted.end(), L'\'', L'"');
  auto items = SplitCommaText(quoted);
  if (items.size() < 2) throw EListError(FormatText(L"リストのインデックスが範囲を超えています (%d)", 1));
  return items[1];
}

namespace {
// A version's own key: one under the IDE's root is created when absent, as ever; a later
// version's key is only opened where it exists.
std::unique_ptr<TRegistryKey> OpenVersionKey(TRegistryHive& hive, const TIdeVersion& version, TKeyAccess access) {
  return version.Later ? hive.OpenExistingKey(version.KeyPath, access) : hive.OpenKey(version.KeyPath, access);
}

bool LaterKeyExists(TRegistryHive& hive, const std::wstring& path) {
  const size_t last = path.rfind(L'\\');
  auto parent = hive.OpenExistingKey(path.substr(0, last), TKeyAccess::kaRead);
  if (!parent) return false;
  const auto names = parent->SubKeyNames();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::wstring& n) { return SameTextAscii(n, path.substr(last + 1)); });
}

bool IsClosedFilesCount(const std::wstring& name, const TRegData& data) {
  return data.Type == TRegDataType::rdDWord && SameTextAscii(name, L"Max Closed Files");
}
} // namespace

std::wstring IdeProgram(TRegistryHive& hive, const std::wstring& version) {
  auto key = OpenVersionKey(hive, IdeVersionKey(hive, version), TKeyAccess::kaRead);
  if (!key) return {};
  auto app = key->ReadValue(L"App");
  return app ? RegDataText(L"App", *app) : std::wstring();
}

void LoadClosedProjects(TRegistryHive& hive, const std::wstring& version, std::wstring& ideAppPath,
                        const std::function<void(const std::wstring& path)>& append) {
  const TIdeVersion which = IdeVersionKey(hive, version);
  auto key = OpenVersionKey(hive, which, TKeyAccess::kaRead);
  if (!key) {
    ideAppPath.clear();
    return;
  }
  auto app = key->ReadValue(L"App");
  ideAppPath = app ? RegDataText(L"App", *app) : std::wstring();
  auto history = key->OpenSubKey(ClosedProjectsKey);
  if (!history) return;
  history->EnumValues([&](const std::wstring& name, const TRegData& data) {
    if (which.Later && IsClosedFilesCount(name, data)) return;
    append(HistoryValuePath(RegDataText(name, data)));
  });
}

void EraseClosedProjects(TRegistryHive& hive, const std::wstring& version) {
  const std::wstring cannot = L"バージョン " + version + L" のりれきを削除できません: ";
  const TIdeVersion which = IdeVersionKey(hive, version);
  auto key = OpenVersionKey(hive, which, TKeyAccess::kaErase);
  if (!key) {
    // A later version's key that is not there has no history to erase; one that is there and
    // refused is an error.
    if (which.Later && !LaterKeyExists(hive, which.KeyPath)) return;
    throw ERegistryException(cannot + L"レジストリのキーを開けません。");
  }
  try {
    key->DeleteSubKeyTree(ClosedProjectsKey);
  } catch (const ERegistryException& e) {
    throw ERegistryException(cannot + e.Message());
  }
}
