// Where the settings file lives on the disk, and its save through links and near the length limit.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include "Errors.h"
#include "FileSystem.h"
#include "FormSettingsPrinter.h"
#include "PathParts.h"
#include "SettingsExamples.h"
#include "SettingsLocation.h"
#include "TestFiles.h"
#include "TextFileSystem.h"

namespace {
std::wstring ToUpper(std::wstring s) {
  CharUpperBuffW(s.data(), DWORD(s.size()));
  return s;
}

class SettingsPlaceOnWine : public testing::Test {
protected:
  std::wstring dir;

  void SetUp() override {
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
    dir = temp + L"qvplace-" + std::to_wstring(GetCurrentProcessId());
    RemoveAll(dir);
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  }
  void TearDown() override { RemoveAll(dir); }

  static void RemoveAll(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveAll(folder + L"\\" + name);
        else
          DeleteFileW((folder + L"\\" + name).c_str());
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }
  std::vector<std::wstring> Entries() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do
      if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) names.push_back(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }
};

std::string Bytes(const std::wstring& path) {
  std::string bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "(missing)";
  char buffer[4096];
  for (DWORD got; ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0;) bytes.append(buffer, got);
  CloseHandle(f);
  return bytes;
}

// What is on the disk before the start, and where the run's settings go. The cases that need
// a user other than root (a folder or a file the user may not write) run end to end as
// another user (tests/e2e/read-only-folder.sh).
struct TDiskCase {
  const char* name;
  bool besideFile, besideReadOnly, appDataFile;
  bool chosenBeside; // else in application data
  bool startsFromBeside;
  friend void PrintTo(const TDiskCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsPlaceTable : public SettingsPlaceOnWine, public testing::WithParamInterface<TDiskCase> {};

TEST_P(SettingsPlaceTable, ThePlaceChosenIsWhereTheSaveLands) {
  const TDiskCase& c = GetParam();
  const std::wstring exe = dir + L"\\Quorvane.exe", beside = dir + L"\\Quorvane.ini";
  const std::wstring roaming = dir + L"\\Roaming", inAppData = roaming + L"\\Quorvane\\Quorvane.ini";
  TFormSettings besideSettings = ExampleSettings(), appDataSettings = ExampleSettings();
  besideSettings.BootSnd = L"C:\\beside.wav";
  appDataSettings.BootSnd = L"C:\\appdata.wav";
  TWin32TextFileSystem files;
  if (c.besideFile) SaveLikeFormDestroy(beside, files, besideSettings);
  if (c.besideReadOnly) {
    ASSERT_TRUE(SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_READONLY));
  }
  if (c.appDataFile) {
    ASSERT_TRUE(ForceDirectories(roaming + L"\\Quorvane"));
    SaveLikeFormDestroy(inAppData, files, appDataSettings);
  }
  const std::string besideBefore = Bytes(beside), appDataBefore = Bytes(inAppData);

  const TSettingsPlace place = LocateSettingsFile(exe, [&] { return roaming; });
  EXPECT_EQ(place.File, c.chosenBeside ? beside : inAppData);
  EXPECT_EQ(place.StartFrom, c.startsFromBeside ? beside : L"");

  // A run as the program makes it: read at the start, the folder made and saved at the close.
  TFormSettings run = LoadLikeFormCreate(place.File, files, place.StartFrom);
  const TFormSettings expected = c.chosenBeside       ? (c.besideFile ? besideSettings : TFormSettings())
                                 : c.appDataFile      ? appDataSettings
                                 : c.startsFromBeside ? besideSettings
                                                      : TFormSettings();
  EXPECT_EQ(run, expected);
  run.HeapVerify = !run.HeapVerify;
  ASSERT_TRUE(ForceDirectories(ExtractFolder(place.File)));
  SaveLikeFormDestroy(place.File, files, run, place.StartFrom);
  EXPECT_EQ(LoadLikeFormCreate(place.File, files), run);
  EXPECT_EQ(Bytes(c.chosenBeside ? inAppData : beside), c.chosenBeside ? appDataBefore : besideBefore)
      << "the other file is left as it was";
  // From then on the same place is chosen.
  EXPECT_EQ(LocateSettingsFile(exe, [&] { return roaming; }).File, place.File);
  SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(
    Disk, SettingsPlaceTable,
    testing::Values(TDiskCase{"NoFileFolderWritable", false, false, false, true, false},
                    TDiskCase{"WritableFile", true, false, false, true, false},
                    TDiskCase{"ReadOnlyFile", true, true, false, false, true},
                    TDiskCase{"ReadOnlyFileAndAppData", true, true, true, false, false},
                    TDiskCase{"OnlyInAppDataFolderWritable", false, false, true, false, false},
                    TDiskCase{"FilesInBothPlaces", true, false, true, true, false}),
    [](const testing::TestParamInfo<TDiskCase>& info) { return std::string(info.param.name); });

// The system's short names, a changed case and a relative path name one file as its long
// name does, also before the file is made; another file in the same folder another.
TEST_F(SettingsPlaceOnWine, EverySpellingOfOneFileFoldsToOnePath) {
  const std::wstring folder = dir + L"\\Settings Of Client A";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring made = folder + L"\\Quorvane.ini";
  CloseHandle(CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  std::wstring shortFolder(MAX_PATH, L'\0');
  shortFolder.resize(GetShortPathNameW(folder.c_str(), shortFolder.data(), MAX_PATH));
  ASSERT_NE(shortFolder.find(L'~'), std::wstring::npos) << "no short name for " << testing::PrintToString(folder);
  for (const wchar_t* name : {L"\\Quorvane.ini", L"\\Not Made Yet.ini"}) {
    const std::wstring folded = SystemFoldedPath(folder + name);
    EXPECT_EQ(SystemFoldedPath(shortFolder + name), folded);
    EXPECT_EQ(SystemFoldedPath(ToUpper(folder) + name), folded);
    EXPECT_EQ(SystemFoldedPath(folder + L"\\..\\" + ExtractFileName(folder) + name), folded);
  }
  EXPECT_NE(SystemFoldedPath(made), SystemFoldedPath(folder + L"\\Not Made Yet.ini"));
}

TEST_F(SettingsPlaceOnWine, TryingWhetherAFileCanBeMadeLeavesNothing) {
  EXPECT_EQ(LocateSettingsFile(dir + L"\\Quorvane.exe", [&] { return dir + L"\\Roaming"; }).File,
            dir + L"\\Quorvane.ini");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsPlaceOnWine, AFolderThatTakesNoFileGoesToTheRoamingApplicationDataFolder) {
  // Here a folder that does not exist, which the system refuses in the same place (creating
  // the file) as a folder without write permission.
  wchar_t appData[MAX_PATH];
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)));
  EXPECT_EQ(LocateSettingsFile(dir + L"\\gone\\Quorvane.exe").File, std::wstring(appData) + L"\\Quorvane\\Quorvane.ini");
}

// The folder comes from the environment's APPDATA, as the system sets it at logon, without
// loading the shell; a variable that is missing or holds no full path leaves it to the shell.
TEST_F(SettingsPlaceOnWine, TheApplicationDataFolderIsTheEnvironmentsUnlessItNamesNoFullPath) {
  wchar_t shell[MAX_PATH];
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shell)));
  std::wstring saved(32767, L'\0');
  saved.resize(GetEnvironmentVariableW(L"APPDATA", saved.data(), DWORD(saved.size())));
  const std::wstring exe = dir + L"\\gone\\Quorvane.exe", mine = dir + L"\\Roaming", mineEnded = mine + L"\\";
  struct TCase {
    const char* name;
    const wchar_t* value; // nullptr: not set
    std::wstring folder;
  };
  for (const TCase& c : {TCase{"full path", mine.c_str(), mine}, TCase{"with a trailing delimiter", mineEnded.c_str(), mine},
                         TCase{"not set", nullptr, shell}, TCase{"empty", L"", shell},
                         TCase{"relative", L"Roaming", shell}, TCase{"drive-relative", L"C:Roaming", shell}}) {
    SetEnvironmentVariableW(L"APPDATA", c.value);
    EXPECT_EQ(LocateSettingsFile(exe).File, c.folder + L"\\Quorvane\\Quorvane.ini") << c.name;
  }
  SetEnvironmentVariableW(L"APPDATA", saved.empty() ? nullptr : saved.c_str());
}

TEST_F(SettingsPlaceOnWine, ANameNearTheLengthLimitStillSaves) {
  // 250 characters: a temporary name made longer than the file's own cannot be created
  // where the file can (here by the name limit of Wine's host, on Windows by MAX_PATH).
  const std::wstring exe = dir + L"\\" + std::wstring(246, L'q') + L".exe";
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, ExampleSettings());
  EXPECT_EQ(LoadLikeFormCreate(exe, files), ExampleSettings());
  EXPECT_EQ(Entries(), std::vector<std::wstring>{std::wstring(246, L'q') + L".ini"});
}

TEST_F(SettingsPlaceOnWine, AHardLinkedFileIsWrittenInPlaceSoEveryNameHoldsTheChange) {
  const std::wstring kept = dir + L"\\kept.ini", linked = dir + L"\\Quorvane.ini";
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(kept, files, ExampleSettings());
  ASSERT_TRUE(CreateHardLinkW(linked.c_str(), kept.c_str(), nullptr));
  TFormSettings changed = ExampleSettings();
  changed.HeapVerify = true;
  changed.Actives.pop_back(); // shorter: the old end must be cut off
  SaveLikeFormDestroy(linked, files, changed);
  EXPECT_EQ(LoadLikeFormCreate(kept, files), changed);
  EXPECT_EQ(Bytes(kept), Bytes(linked));
  EXPECT_EQ(LinkCount(kept), 2u) << "the two names still share the file";
  EXPECT_EQ(Entries().size(), 2u) << "no temporary file left";
}

TEST_F(SettingsPlaceOnWine, ASymbolicLinkIsFollowedAndTheFileItNamesSavedBesideItself) {
  const std::wstring synced = dir + L"\\Synced", target = synced + L"\\Quorvane.ini", link = dir + L"\\Quorvane.ini";
  ASSERT_TRUE(CreateDirectoryW(synced.c_str(), nullptr));
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(target, files, ExampleSettings());
  ASSERT_TRUE(UnixLink(target, link, true));
  TFormSettings changed = ExampleSettings();
  changed.HeapVerify = true;
  SaveLikeFormDestroy(link, files, changed);
  EXPECT_EQ(LoadLikeFormCreate(target, files), changed);
  // Opened through the link, the name still leads to the very file it named.
  EXPECT_EQ(FileId(link), FileId(target)) << "the link was replaced by a file of its own";
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"Quorvane.ini", L"Synced"})) << "no temporary file left";
  EXPECT_TRUE(UnixRemove(link));
}
} // namespace
