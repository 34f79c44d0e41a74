// The settings file tests' folder on Wine's disk, through the Win32 file and code page
// functions, and what only this system does: a file held open by another program.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "ScopedWin.h"
#include "SettingsFileFixture.h"
#include "TextFileSystem.h"

namespace {
std::wstring SystemText(DWORD error) {
  wchar_t* buffer = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = buffer ? buffer : L"";
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  return text;
}

class TWin32TestFolder : public TTestFolder {
public:
  TWin32TestFolder() {
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
    dir_ = temp + L"qvini-" + std::to_wstring(GetCurrentProcessId());
    RemoveAll();
    if (!CreateDirectoryW(dir_.c_str(), nullptr)) throw std::runtime_error("no temporary folder");
  }
  ~TWin32TestFolder() override {
    held_.reset();
    RemoveAll();
  }

  TTextFileSystem& Files() override { return files_; }
  std::wstring Dir() const override { return dir_; }
  wchar_t Delimiter() const override { return L'\\'; }
  void Put(const std::wstring& path, const std::string& bytes) override {
    TScopedFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (!WriteFile(f.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr)) ADD_FAILURE() << "not written";
  }
  std::string Bytes(const std::wstring& path) const override {
    TScopedFile f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(f.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }
  std::vector<std::wstring> Entries() const override {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir_ + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }
  // Held open without sharing, as another program might hold it.
  std::wstring MakeUnreadable(const std::wstring& path) override {
    Put(path, "[Path]\r\nBootSnd=old\r\n");
    held_.reset(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!held_) ADD_FAILURE() << "not held";
    return SystemText(ERROR_SHARING_VIOLATION);
  }
  std::wstring MakeReadOnly(const std::wstring& path) override {
    if (!SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY)) ADD_FAILURE() << "not read-only";
    return SystemText(ERROR_ACCESS_DENIED);
  }
  std::wstring NoFolderReason() const override { return SystemText(ERROR_PATH_NOT_FOUND); }

private:
  void RemoveAll() const {
    for (const std::wstring& name : Entries()) {
      const std::wstring path = dir_ + L"\\" + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(dir_.c_str());
  }

  TWin32TextFileSystem files_;
  std::wstring dir_;
  TScopedFile held_;
};

TEST_F(SettingsFile, AFileThatCannotBeReplacedStaysAsItWasAndNoTemporaryFileIsLeft) {
  Put("[Path]\r\nBootSnd=old\r\n");
  // Open without delete sharing, as an editor or a virus scanner might hold it: the new
  // content is written, and only the last step, the replace, fails.
  TScopedFile held(CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  EXPECT_EQ(ErrorOf([&] { Save(ExampleSettings()); }), CannotWrite(ini, SystemText(ERROR_ACCESS_DENIED)));
  held.reset();
  EXPECT_EQ(Disk(), "[Path]\r\nBootSnd=old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
}
} // namespace

std::unique_ptr<TTestFolder> NewTestFolder() { return std::make_unique<TWin32TestFolder>(); }
