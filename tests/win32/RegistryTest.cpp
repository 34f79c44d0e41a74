// The IDE discovery against Wine's real registry; the keys are set up and checked with the
// registry functions themselves.
#include <gtest/gtest.h>
#include <windows.h>

#include "Errors.h"
#include "IdeRegistry.h"
#include "Registry.h"

namespace {
const wchar_t* Root = L"Software\\Borland\\Delphi";

class RealRegistry : public testing::Test {
protected:
  TWin32Registry reg;
  std::wstring appPath = L"(old)";
  std::vector<std::wstring> history;

  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, Root); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Root); }

  static void Set(const std::wstring& sub, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    const std::wstring path = std::wstring(Root) + (sub.empty() ? L"" : L"\\" + sub);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetText(const std::wstring& sub, const std::wstring& name, const std::wstring& text,
                      DWORD type = REG_SZ) {
    Set(sub, name, type, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
  }
  static bool KeyExists(const std::wstring& sub) {
    HKEY key;
    const std::wstring path = std::wstring(Root) + (sub.empty() ? L"" : L"\\" + sub);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  void Load(const std::wstring& version) {
    LoadClosedProjects(reg, version, appPath, [&](const std::wstring& p) { history.push_back(p); });
  }
};

TEST_F(RealRegistry, ListsVersionsAndCreatesAnAbsentRoot) {
  EXPECT_TRUE(ListIdeVersions(reg).empty());
  EXPECT_TRUE(KeyExists(L""));
  SetText(L"7.0", L"App", L"C:\\D7\\delphi32.exe");
  SetText(L"Ｄ６", L"App", L"C:\\D6\\delphi32.exe");
  auto versions = ListIdeVersions(reg);
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_NE(std::find(versions.begin(), versions.end(), L"Ｄ６"), versions.end());
}

TEST_F(RealRegistry, LoadsAppPathAndHistory) {
  SetText(L"7.0", L"App", L"%ProgramFiles%\\Borland\\Delphi7\\Bin\\delphi32.exe", REG_EXPAND_SZ);
  SetText(L"7.0\\Closed Projects", L"File_0", L"0,'C:\\Work\\Sample Project\\Sample.dpr',2");
  SetText(L"7.0\\Closed Projects", L"File_1", L"1,C:\\作業\\日本語.dpr,");
  Load(L"7.0");
  EXPECT_EQ(appPath, L"%ProgramFiles%\\Borland\\Delphi7\\Bin\\delphi32.exe");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\Work\\Sample Project\\Sample.dpr", L"C:\\作業\\日本語.dpr"}));
}

TEST_F(RealRegistry, TextEndsAtTheFirstNul) {
  const wchar_t data[] = L"C:\\d.exe\0tail";
  Set(L"7.0", L"App", REG_SZ, data, sizeof data);
  Load(L"7.0");
  EXPECT_EQ(appPath, L"C:\\d.exe");
}

TEST_F(RealRegistry, ValueOfWrongTypeIsAnErrorAfterTheEntriesBeforeIt) {
  SetText(L"7.0", L"App", L"C:\\d.exe");
  SetText(L"7.0\\Closed Projects", L"File_0", L"0,C:\\a.dpr");
  DWORD number = 5;
  Set(L"7.0\\Closed Projects", L"File_1", REG_DWORD, &number, sizeof number);
  try {
    Load(L"7.0");
    FAIL() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), L"'File_1' のデータ型が不正です");
  }
  EXPECT_EQ(appPath, L"C:\\d.exe");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\a.dpr"}));
}

TEST_F(RealRegistry, AppOfWrongTypeKeepsTheOldPath) {
  DWORD number = 5;
  Set(L"7.0", L"App", REG_DWORD, &number, sizeof number);
  EXPECT_THROW(Load(L"7.0"), ERegistryException);
  EXPECT_EQ(appPath, L"(old)");
}

TEST_F(RealRegistry, AbsentVersionKeyIsCreatedAndEmptiesAppPath) {
  Load(L"9.0");
  EXPECT_EQ(appPath, L"");
  EXPECT_TRUE(history.empty());
  EXPECT_TRUE(KeyExists(L"9.0"));
}

TEST_F(RealRegistry, EraseDeletesTheWholeHistoryAndNothingElse) {
  SetText(L"7.0", L"App", L"C:\\d.exe");
  SetText(L"7.0\\Closed Projects", L"File_0", L"0,C:\\a.dpr");
  SetText(L"7.0\\Closed Projects\\Nested\\Deeper", L"x", L"y");
  SetText(L"6.0\\Closed Projects", L"File_0", L"0,C:\\b.dpr");
  EraseClosedProjects(reg, L"7.0");
  EXPECT_FALSE(KeyExists(L"7.0\\Closed Projects"));
  EXPECT_TRUE(KeyExists(L"6.0\\Closed Projects"));
  Load(L"7.0");
  EXPECT_EQ(appPath, L"C:\\d.exe");
  EXPECT_TRUE(history.empty());
  EXPECT_NO_THROW(EraseClosedProjects(reg, L"7.0"));
}

// The later IDE's keys: opened only where they exist, and its count of entries, a DWORD, is
// passed over where the same value under the Delphi root is an error.
TEST_F(RealRegistry, LaterKeysAreReadWithoutCreatingAndTheirCountIsPassedOver) {
  const wchar_t* later = L"Software\\QuorvaneTest\\Embarcadero\\BDS\\23.0";
  EXPECT_EQ(reg.OpenExistingKey(later, TKeyAccess::kaRead), nullptr);
  HKEY key;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QuorvaneTest", 0, KEY_READ, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Embarcadero\\BDS\\23.0\\Closed Projects", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring file = L"0,'C:\\Work\\App.dproj',2";
  RegSetValueExW(key, L"File_0", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                 DWORD((file.size() + 1) * sizeof(wchar_t)));
  DWORD count = 10;
  RegSetValueExW(key, L"Max Closed Files", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  RegCloseKey(key);
  EXPECT_NE(reg.OpenExistingKey(L"Software\\Embarcadero\\BDS\\23.0", TKeyAccess::kaErase), nullptr);
  Load(L"Delphi 12 (23.0)");
  EXPECT_EQ(history, std::vector<std::wstring>{L"C:\\Work\\App.dproj"});
  EXPECT_FALSE(KeyExists(L"Delphi 12 (23.0)"));
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Embarcadero");

  Set(L"7.0\\Closed Projects", L"Max Closed Files", REG_DWORD, &count, sizeof count);
  EXPECT_THROW(Load(L"7.0"), ERegistryException);
}

} // namespace
