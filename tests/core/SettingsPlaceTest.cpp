#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <vector>

#include "SettingsPlace.h"

namespace {
using enum TSettingsFileState;

const wchar_t* const Exe = L"C:\\Program Files\\Quorvane\\Quorvane.exe";
const wchar_t* const Beside = L"C:\\Program Files\\Quorvane\\Quorvane.ini";
const wchar_t* const Roaming = L"C:\\Users\\u\\AppData\\Roaming";
const wchar_t* const InAppData = L"C:\\Users\\u\\AppData\\Roaming\\Quorvane\\Quorvane.ini";

struct Place {
  const char* name;
  TSettingsFileState beside, appData;
  bool canMake; // a new file can be made beside the program
  const wchar_t* appDataFolder;
  TSettingsPlace chosen;
  friend void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }
};

class SettingsPlaceTable : public testing::TestWithParam<Place> {};

TEST_P(SettingsPlaceTable, AFileThereWinsAndTheOneBesideWhenItCanBeWritten) {
  const Place& p = GetParam();
  const std::wstring appDataFile = std::wstring(p.appDataFolder).empty() ? L"" : InAppData;
  int appDataAsked = 0;
  const TSettingsPlace chosen = SettingsFilePath(
      Exe, {[&](const std::wstring& path) {
              if (path == Beside) return p.beside;
              EXPECT_EQ(path, appDataFile);
              return p.appData;
            },
            [&](const std::wstring& path) {
              EXPECT_EQ(path, Beside);
              EXPECT_EQ(p.beside, sfMissing) << "a file there cannot be made";
              return p.canMake;
            },
            [&] {
              ++appDataAsked;
              return std::wstring(p.appDataFolder);
            }});
  EXPECT_EQ(chosen.File, p.chosen.File);
  EXPECT_EQ(chosen.StartFrom, p.chosen.StartFrom);
  // The shell, loaded late, is asked for the application data folder only when needed.
  EXPECT_EQ(appDataAsked, p.beside == sfWritable ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlaceTable,
    testing::Values(
        Place{"NoFileFolderWritable", sfMissing, sfMissing, true, Roaming, {Beside, L""}},
        Place{"WritableFile", sfWritable, sfMissing, false, Roaming, {Beside, L""}},
        Place{"WritableFileAndOneInAppData", sfWritable, sfWritable, false, Roaming, {Beside, L""}},
        Place{"ReadOnlyFileStartsAppData", sfReadOnly, sfMissing, false, Roaming, {InAppData, Beside}},
        Place{"ReadOnlyFileThenAppData", sfReadOnly, sfWritable, false, Roaming, {InAppData, L""}},
        Place{"UnreadableFileAppDataFromDefaults", sfUnreadable, sfMissing, false, Roaming, {InAppData, L""}},
        Place{"FolderTakesNoFile", sfMissing, sfMissing, false, Roaming, {InAppData, L""}},
        Place{"OnlyInAppDataFolderWritable", sfMissing, sfWritable, true, Roaming, {InAppData, L""}},
        // Even one this user cannot write: the save then says so, rather than starting anew.
        Place{"OnlyInAppDataReadOnly", sfMissing, sfReadOnly, true, Roaming, {InAppData, L""}},
        Place{"NoAppDataFolderKnown", sfReadOnly, sfMissing, false, L"", {Beside, L""}},
        Place{"NoAppDataFolderKnownNoFile", sfMissing, sfMissing, false, L"", {Beside, L""}}),
    [](const testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

TEST(SettingsPlace, TheApplicationDataFolderTakesTheProgramsOwnName) {
  const TSettingsFacts noFileCanMakeNone{[](const std::wstring&) { return TSettingsFileState::sfMissing; },
                                          [](const std::wstring&) { return false; },
                                          [] { return std::wstring(L"E:\\Roaming\\"); }};
  // A folder given with its delimiter gets no second one; a renamed program keeps its own file.
  EXPECT_EQ(SettingsFilePath(L"D:\\Tools\\a.b.exe", noFileCanMakeNone).File, L"E:\\Roaming\\Quorvane\\a.b.ini");
}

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
