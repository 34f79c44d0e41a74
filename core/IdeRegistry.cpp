#include "IdeRegistry.h"

#include <algorithm>

#include "CommaText.h"
#include "Errors.h"

const wchar_t* const IdeRootKey = L"Software\\Borland\\Delphi";
const wchar_t* const ClosedProjectsKey = L"Closed Projects";

namespace {
std::wstring VersionKeyPath(const std::wstring& version) { return std::wstring(IdeRootKey) + L"\\" + version; }
} // namespace

std::wstring RegDataText(const std::wstring& name, const TRegData& data) {
  if (data.Type == TRegDataType::rdOther) throw ERegistryException(FormatText(L"'%s' のデータ型が不正です", name));
  return data.Data.substr(0, data.Data.find(L'\0'));
}

std::vector<std::wstring> ListIdeVersions(TRegistryHive& hive) {
  auto root = hive.OpenKey(IdeRootKey, TKeyAccess::kaRead);
  return root ? root->SubKeyNames() : std::vector<std::wstring>();
}

std::wstring HistoryValuePath(const std::wstring& text) {
  std::wstring quoted = text;
  std::replace(quoted.begin(), quoted.end(), L'\'', L'"');
  auto items = SplitCommaText(quoted);
  if (items.size() < 2) throw EListError(FormatText(L"リストのインデックスが範囲を超えています (%d)", 1));
  return items[1];
}

std::wstring IdeProgram(TRegistryHive& hive, const std::wstring& version) {
  auto key = hive.OpenKey(VersionKeyPath(version), TKeyAccess::kaRead);
  if (!key) return {};
  auto app = key->ReadValue(L"App");
  return app ? RegDataText(L"App", *app) : std::wstring();
}

void LoadClosedProjects(TRegistryHive& hive, const std::wstring& version, std::wstring& ideAppPath,
                        const std::function<void(const std::wstring& path)>& append) {
  auto key = hive.OpenKey(VersionKeyPath(version), TKeyAccess::kaRead);
  if (!key) {
    ideAppPath.clear();
    return;
  }
  auto app = key->ReadValue(L"App");
  ideAppPath = app ? RegDataText(L"App", *app) : std::wstring();
  auto history = key->OpenSubKey(ClosedProjectsKey);
  if (!history) return;
  history->EnumValues(
      [&](const std::wstring& name, const TRegData& data) { append(HistoryValuePath(RegDataText(name, data))); });
}

void EraseClosedProjects(TRegistryHive& hive, const std::wstring& version) {
  const std::wstring cannot = L"バージョン " + version + L" のりれきを削除できません: ";
  auto key = hive.OpenKey(VersionKeyPath(version), TKeyAccess::kaErase);
  if (!key) throw ERegistryException(cannot + L"レジストリのキーを開けません。");
  try {
    key->DeleteSubKeyTree(ClosedProjectsKey);
  } catch (const ERegistryException& e) {
    throw ERegistryException(cannot + e.Message());
  }
}
