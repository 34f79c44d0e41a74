#include "Registry.h"

#include "Errors.h"
#include "ScopedWin.h"
#include "SystemError.h"

namespace {
REGSAM SamFor(TKeyAccess access) {
  // RegDeleteTree needs to enumerate, query and delete below the key it is given.
  return access == TKeyAccess::kaErase ? (KEY_READ | DELETE) : KEY_READ;
}

TRegDataType TypeOf(DWORD type) {
  if (type == REG_SZ) return TRegDataType::rdString;
  if (type == REG_EXPAND_SZ) return TRegDataType::rdExpandString;
  if (type == REG_DWORD) return TRegDataType::rdDWord;
  return TRegDataType::rdOther;
}

TRegData MakeData(DWORD type, const std::vector<BYTE>& bytes, DWORD size) {
  TRegData data{TypeOf(type), {}};
  data.Data.assign(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
  return data;
}

[[noreturn]] void ReadFailed(const std::wstring& name) {
  throw ERegistryException(FormatText(L"'%s' の取得に失敗しました", name));
}

class TWin32Key : public TRegistryKey {
public:
  explicit TWin32Key(HKEY key) : key_(key) {}

  std::vector<std::wstring> SubKeyNames() override {
    std::vector<std::wstring> names;
    DWORD count = 0, maxLen = 0;
    if (RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, &count, &maxLen, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
      return names;
    std::wstring name(maxLen + 1, L'\0');
    for (DWORD i = 0;; ++i) {
      DWORD len = DWORD(name.size());
      LONG r = RegEnumKeyExW(key_.get(), i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
      if (r == ERROR_MORE_DATA) {
        name.resize(name.size() * 2);
        --i;
        continue;
      }
      if (r != ERROR_SUCCESS) break;
      names.emplace_back(name.data(), len);
    }
    return names;
  }

  std::optional<TRegData> ReadValue(const std::wstring& name) override {
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size);
    if (r == ERROR_FILE_NOT_FOUND) return std::nullopt;
    std::vector<BYTE> bytes;
    while (r == ERROR_SUCCESS || r == ERROR_MORE_DATA) {
      bytes.resize(size + sizeof(wchar_t));
      size = DWORD(bytes.size());
      r = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, bytes.data(), &size);
      if (r == ERROR_SUCCESS) return MakeData(type, bytes, size);
    }
    if (r == ERROR_FILE_NOT_FOUND) return std::nullopt;
    ReadFailed(name);
  }

  void EnumValues(const std::function<void(const std::wstring&, const TRegData&)>& each) override {
    DWORD maxName = 0, maxData = 0;
    if (RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                         nullptr, nullptr) != ERROR_SUCCESS)
      return;
    std::wstring name(maxName + 1, L'\0');
    std::vector<BYTE> bytes(maxData + sizeof(wchar_t));
    for (DWORD i = 0;;) {
      DWORD nameLen = DWORD(name.size()), size = DWORD(bytes.size()), type = 0;
      LONG r = RegEnumValueW(key_.get(), i, name.data(), &nameLen, nullptr, &type, bytes.data(), &size);
      if (r == ERROR_NO_MORE_ITEMS) break;
      if (r == ERROR_MORE_DATA) {
        // Someone wrote a longer value meanwhile: grow and read the same index again.
        name.resize(name.size() * 2 + 256);
        bytes.resize(std::max<size_t>(bytes.size() * 2, size + sizeof(wchar_t)));
        continue;
      }
      std::wstring valueName(name.data(), nameLen);
      if (r != ERROR_SUCCESS) ReadFailed(valueName);
      each(valueName, MakeData(type, bytes, size));
      ++i;
    }
  }

  std::unique_ptr<TRegistryKey> OpenSubKey(const std::wstring& name) override {
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key_.get(), name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<TWin32Key>(sub);
  }

  void DeleteSubKeyTree(const std::wstring& name) override {
    const LSTATUS status = RegDeleteTreeW(key_.get(), name.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) throw ERegistryException(SystemErrorText(DWORD(status)));
  }

private:
  TScopedKey key_;
};
} // namespace

std::unique_ptr<TRegistryKey> TWin32Registry::OpenKey(const std::wstring& path, TKeyAccess access) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, SamFor(access), nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return std::make_unique<TWin32Key>(key);
}

std::unique_ptr<TRegistryKey> TWin32Registry::OpenExistingKey(const std::wstring& path, TKeyAccess access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, SamFor(access), &key) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<TWin32Key>(key);
}
