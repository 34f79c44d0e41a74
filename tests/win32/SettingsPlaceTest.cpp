// Where the settings file lives on the disk, and its save near the length limit.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include "Errors.h"
#include "SettingsExamples.h"
#include "SettingsLocation.h"
#include "TextFileSystem.h"

namespace {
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

TEST_F(SettingsPlaceOnWine, BesideTheProgramWhereAFileCanBeMadeAndNothingLeftByTrying) {
  EXPECT_EQ(LocateSettingsFile(dir + L"\\Quorvane.exe"), dir + L"\\Quorvane.ini");
  EXPECT_TRUE(Entries().empty());
  HANDLE f = CreateFileW((dir + L"\\Quorvane.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  EXPECT_EQ(LocateSettingsFile(dir + L"\\Quorvane.exe"), dir + L"\\Quorvane.ini");
}

TEST_F(SettingsPlaceOnWine, ElseInTheRoamingApplicationDataFolderMadeAtTheSave) {
  // A folder that takes no file: here one that does not exist, which the system refuses in
  // the same place (creating the file) as a folder without write permission.
  wchar_t appData[MAX_PATH];
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)));
  const std::wstring settings = LocateSettingsFile(dir + L"\\gone\\Quorvane.exe");
  EXPECT_EQ(settings, std::wstring(appData) + L"\\Quorvane\\Quorvane.ini");

  // Folders are made only when the save needs them, and every missing one on the way.
  const std::wstring deep = dir + L"\\a\\b\\Quorvane.ini";
  MakeSettingsFolder(deep);
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(deep, files, ExampleSettings());
  EXPECT_EQ(LoadLikeFormCreate(deep, files), ExampleSettings());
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
} // namespace
