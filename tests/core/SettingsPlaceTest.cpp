#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <vector>

#include "SettingsPlace.h"

namespace {
struct Place {
  const wchar_t* exe;
  const wchar_t* appData;
  bool usable; // the file beside the program exists or can be made
  const wchar_t* settings;
};

class SettingsPlaceTable : public testing::TestWithParam<Place> {};

TEST_P(SettingsPlaceTable, BesideTheProgramWhereItCanBeElseApplicationData) {
  const Place& p = GetParam();
  std::vector<std::wstring> asked;
  int appDataAsked = 0;
  const std::wstring chosen = SettingsFilePath(
      p.exe,
      [&](const std::wstring& path) {
        asked.push_back(path);
        return p.usable;
      },
      [&] {
        ++appDataAsked;
        return std::wstring(p.appData);
      });
  EXPECT_EQ(chosen, p.settings);
  // Only the file beside the program is tried, and the application data folder (the shell,
  // loaded late) is looked up only when that file cannot be.
  EXPECT_EQ(asked, std::vector<std::wstring>{std::wstring(p.exe).substr(0, wcslen(p.exe) - 4) + L".ini"});
  EXPECT_EQ(appDataAsked, p.usable ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlaceTable,
    testing::Values(
        Place{L"D:\\Tools\\Quorvane.exe", L"C:\\Users\\u\\AppData\\Roaming", true, L"D:\\Tools\\Quorvane.ini"},
        Place{L"C:\\Program Files\\Quorvane\\Quorvane.exe", L"C:\\Users\\u\\AppData\\Roaming", false,
              L"C:\\Users\\u\\AppData\\Roaming\\Quorvane\\Quorvane.ini"},
        // A folder given with its delimiter gets no second one.
        Place{L"C:\\Program Files\\Quorvane\\Quorvane.exe", L"C:\\Users\\u\\AppData\\Roaming\\", false,
              L"C:\\Users\\u\\AppData\\Roaming\\Quorvane\\Quorvane.ini"},
        // A renamed program keeps its own file there too, as beside it.
        Place{L"C:\\Program Files\\Quorvane\\a.b.exe", L"E:\\Roaming", false, L"E:\\Roaming\\Quorvane\\a.b.ini"},
        // No application data folder known: beside the program, whose save then says why it fails.
        Place{L"C:\\Program Files\\Quorvane\\Quorvane.exe", L"", false, L"C:\\Program Files\\Quorvane\\Quorvane.ini"}));

TEST(InstanceName, OneNameOfFixedLengthPerPath) {
  const std::wstring longPath = L"C:\\" + std::wstring(32000, L'X') + L"\\QUORVANE.INI";
  const std::vector<std::wstring> paths = {L"C:\\TOOLS\\QUORVANE.INI", L"C:\\TOOLS\\QUORVANE.INJ",
                                           L"D:\\TOOLS\\QUORVANE.INI", L"C:\\TOOLS\\\x30AF" L"UORVANE.INI", longPath};
  std::set<std::wstring> names;
  for (const std::wstring& p : paths) {
    const std::wstring name = InstanceName(p);
    EXPECT_EQ(name, InstanceName(p));
    EXPECT_EQ(name.size(), 25u) << "kernel object names are limited to MAX_PATH";
    EXPECT_EQ(name.find(L'\\'), std::wstring::npos) << "a backslash would name a namespace";
    names.insert(name);
  }
  EXPECT_EQ(names.size(), paths.size());
}
} // namespace
