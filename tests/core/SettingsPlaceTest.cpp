#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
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

// A small disk with short names, as the system gives them: the long form of what is there,
// nothing for what is not.
struct TShortNamedDisk {
  // Long and short form of each folder and file on the disk.
  std::vector<std::pair<std::wstring, std::wstring>> entries = {
      {L"C:\\Program Files", L"C:\\PROGRA~1"},
      {L"C:\\Program Files\\Quorvane Copies", L"C:\\PROGRA~1\\QUORVA~1"},
      {L"C:\\Program Files\\Quorvane Copies\\Client A", L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~1"},
      {L"C:\\Program Files\\Quorvane Copies\\Client A\\Quorvane.ini", L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~1\\QUORVANE.INI"},
      {L"C:\\Program Files\\Quorvane Copies\\Client B", L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~2"},
      {L"C:\\Program Files\\Quorvane Copies\\Client B\\Quorvane.ini", L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~2\\QUORVANE.INI"},
  };

  static std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s) c = wchar_t(std::towupper(c));
    return s;
  }
  // Each name looked up in its folder by its long or its short form.
  std::wstring LongName(const std::wstring& path) const {
    const size_t cut = path.rfind(L'\\');
    if (cut == std::wstring::npos) return std::wstring();
    const std::wstring parent = path.substr(0, cut), name = Upper(path.substr(cut + 1));
    const std::wstring folder = parent.size() == 2 ? parent : LongName(parent);
    if (folder.empty()) return std::wstring();
    for (const auto& [longForm, shortForm] : entries) {
      const size_t at = longForm.rfind(L'\\');
      if (Upper(longForm.substr(0, at)) == Upper(folder) &&
          (Upper(longForm.substr(at + 1)) == name || Upper(shortForm.substr(shortForm.rfind(L'\\') + 1)) == name))
        return longForm;
    }
    return std::wstring();
  }
  TPathFolding Folding() const {
    return {[this](const std::wstring& p) { return LongName(p); }, Upper};
  }
};

struct TSpelling {
  const wchar_t* path;
  char file; // spellings of one file share the letter
};

const TSpelling Spellings[] = {
    {L"C:\\Program Files\\Quorvane Copies\\Client A\\Quorvane.ini", 'A'},
    {L"c:\\program files\\quorvane copies\\client a\\quorvane.ini", 'A'},
    {L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~1\\QUORVANE.INI", 'A'},
    {L"C:\\Progra~1\\Quorvane Copies\\CLIENT~1\\Quorvane.ini", 'A'},
    {L"C:\\Program Files\\Quorvane Copies\\Client B\\Quorvane.ini", 'B'},
    {L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~2\\quorvane.ini", 'B'},
    // Not made yet (a first start): its folders still fold.
    {L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~1\\New.ini", 'N'},
    {L"C:\\Program Files\\Quorvane Copies\\Client A\\new.INI", 'N'},
    {L"C:\\PROGRA~1\\QUORVA~1\\Client C\\Quorvane.ini", 'C'},
    {L"C:\\Program Files\\Quorvane Copies\\client c\\Quorvane.ini", 'C'},
    {L"\\\\server\\share\\Quorvane.ini", 'S'},
    {L"\\\\SERVER\\Share\\quorvane.ini", 'S'},
    {L"D:\\Quorvane.ini", 'D'},
};

TEST(SettingsIdentity, EverySpellingOfOneFileGivesOneNameAndOtherFilesOthers) {
  const TShortNamedDisk disk;
  for (const TSpelling& a : Spellings)
    for (const TSpelling& b : Spellings) {
      const std::wstring nameA = InstanceName(FoldedPath(a.path, disk.Folding()));
      const std::wstring nameB = InstanceName(FoldedPath(b.path, disk.Folding()));
      EXPECT_EQ(nameA == nameB, a.file == b.file) << testing::PrintToString(std::wstring(a.path)) << " and "
                                                  << testing::PrintToString(std::wstring(b.path));
    }
}

TEST(SettingsIdentity, TheTaskbarIdIsExplicitOnlyForAFileCopiesMayShare) {
  const TShortNamedDisk disk;
  const auto fold = [&](const wchar_t* p) { return FoldedPath(p, disk.Folding()); };
  const std::wstring exeA = fold(L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~1\\Quorvane.exe");
  const std::wstring exeB = fold(L"C:\\Program Files\\Quorvane Copies\\Client B\\Quorvane.exe");
  // Beside the program: the system's own identity, from the program's path, is this file's.
  EXPECT_EQ(TaskbarAppId(fold(L"c:\\program files\\quorvane copies\\client a\\quorvane.ini"), exeA), L"");
  EXPECT_EQ(TaskbarAppId(fold(L"C:\\PROGRA~1\\QUORVA~1\\CLIENT~2\\QUORVANE.INI"), exeB), L"");
  // One file in application data used by two copies: one ID for both, another for another file.
  const std::wstring shared = fold(L"C:\\Users\\u\\AppData\\Roaming\\Quorvane\\Quorvane.ini");
  const std::wstring id = TaskbarAppId(shared, exeA);
  EXPECT_EQ(TaskbarAppId(shared, exeB), id);
  EXPECT_NE(TaskbarAppId(fold(L"C:\\Users\\u\\AppData\\Roaming\\Quorvane\\Other.ini"), exeA), id);
  EXPECT_NE(TaskbarAppId(fold(L"C:\\Program Files\\Quorvane Copies\\Client B\\Quorvane.ini"), exeA), L"");
  // The shell's rules for an application ID: at most 128 characters, no spaces.
  EXPECT_EQ(id.rfind(L"Quorvane.", 0), 0u);
  EXPECT_LE(id.size(), 128u);
  EXPECT_EQ(id.find(L' '), std::wstring::npos);
}
} // namespace
