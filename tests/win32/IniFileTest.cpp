// The settings file on Wine's disk: the bytes a save leaves, code page 932 through the system's
// conversion, and the errors the user sees when the file cannot be read or replaced.
#include <gtest/gtest.h>
#include <windows.h>

#include "Cp932.h"
#include "Errors.h"
#include "FormSettingsPrinter.h"
#include "ScopedWin.h"
#include "SettingsExamples.h"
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

class SettingsFileOnWine : public testing::Test {
protected:
  TWin32TextFileSystem files;
  std::wstring dir, exe, ini;

  void SetUp() override {
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
    dir = temp + L"qvini-" + std::to_wstring(GetCurrentProcessId());
    RemoveAll();
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    exe = dir + L"\\Quorvane.exe";
    ini = dir + L"\\Quorvane.ini";
  }
  void TearDown() override { RemoveAll(); }

  void RemoveAll() const {
    for (const std::wstring& name : Entries()) {
      const std::wstring path = dir + L"\\" + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(dir.c_str());
  }
  std::vector<std::wstring> Entries() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }
  void Put(const std::string& bytes) const {
    TScopedFile f(CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(f.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr));
  }
  std::string Disk() const {
    TScopedFile f(CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(f.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }
  TFormSettings Load() { return LoadLikeFormCreate(exe, files); }
  void Save(const TFormSettings& s) { SaveLikeFormDestroy(exe, files, s); }

  // The message of the EFileError that f raises; empty when it raises none.
  template <class F> static std::wstring ErrorOf(F f) {
    try {
      f();
    } catch (const EFileError& e) {
      return e.Message();
    }
    return L"";
  }
  std::wstring CannotWrite(DWORD error) const {
    return L"設定ファイル \"" + ini + L"\" に書き込めません: " + SystemText(error);
  }
};

TEST_F(SettingsFileOnWine, FirstCloseWritesTheExampleFileByteForByte) {
  Save(ExampleSettings());
  EXPECT_EQ(Disk(), ExampleFileBytes());
  EXPECT_EQ(Load(), ExampleSettings());
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
}

TEST_F(SettingsFileOnWine, JapaneseStaysCodePage932ByteForByte) {
  // "ソ" and "表" end in 0x5C, "‐" in 0x5D; the last line is "[表‐", no header.
  const std::string file = "[Actives]\r\n" + NormalBootCp932 +
                           "\r\n"
                           "C:\\\x83\x5C\x83\x74\x83\x67\\\x95\x5C.dpr\r\n"
                           "[\x95\x5C\x81\x5D\r\n\r\n";
  Put(file);
  EXPECT_EQ(Load().Actives, (std::vector<std::wstring>{L"通常起動", L"C:\\ソフト\\表.dpr", L"[表‐"}));
  TMemIniFileEx(exe, files).UpdateFile();
  EXPECT_EQ(Disk(), file);
}

TEST_F(SettingsFileOnWine, TextOutsideCodePage932IsSavedAsUtf8) {
  // U+00A5 would be saved as "\" by a best-fit conversion, U+301C has no code in 932.
  for (const wchar_t* item : {L"C:\\작업\\a.dpr", L"C:\\¥\\b.dpr", L"C:\\〜\\c.dpr", L"C:\\😀\\d.dpr"}) {
    TFormSettings s;
    s.Actives = {L"通常起動", item};
    Save(s);
    const std::string disk = Disk();
    std::string line;
    AppendUtf8(item, line);
    EXPECT_EQ(disk.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(disk.substr(disk.size() - line.size() - 4), line + "\r\n\r\n");
    EXPECT_EQ(Load(), s);
  }
}

// The same files as natively: Windows' own conversion must read them alike and give every
// byte back.
class ByteTableOnWine : public SettingsFileOnWine, public testing::WithParamInterface<TByteCase> {};

TEST_P(ByteTableOnWine, LoadsAsNativelyAndSavesByteForByte) {
  const TByteCase& c = GetParam();
  const std::string file = ByteCaseFile(c);
  Put(file);
  TFormSettings s = Load();
  EXPECT_EQ(s, ByteCaseSettings(c));
  Save(s);
  EXPECT_EQ(Disk(), file);
  s.HeapVerify = true;
  s.Actives.push_back(L"C:\\New.dpr");
  Save(s);
  EXPECT_EQ(Disk(), ByteCaseFile(c, "1", "C:\\New.dpr\r\n"));
  EXPECT_EQ(Load(), s);
}

TEST_P(ByteTableOnWine, ATextOutsideCodePage932KeepsTheBytesThatAreNoCharacters) {
  const TByteCase& c = GetParam();
  Put(ByteCaseFile(c));
  TFormSettings s = Load();
  s.Actives.push_back(KoreanItem);
  Save(s);
  EXPECT_EQ(Disk(), ByteCaseFileWithKoreanItem(c));
  EXPECT_EQ(Load(), s);
}

INSTANTIATE_TEST_SUITE_P(Files, ByteTableOnWine, testing::ValuesIn(ByteCases()),
                         [](const testing::TestParamInfo<TByteCase>& info) { return std::string(info.param.Name); });

TEST_F(SettingsFileOnWine, APairTheTableLacksIsNoDefaultCharacter) {
  // MultiByteToWideChar alone would read 85 40 and 81 20 as one U+30FB each.
  std::wstring text;
  EXPECT_FALSE(AppendCp932Decoded("\x85\x40\x81\x20\x81\x45", files, text));
  EXPECT_EQ(text, L"\xDC85@\xDC81 \x30FB");
}

TEST_F(SettingsFileOnWine, NoValueCanStartALineOfItsOwn) {
  TFormSettings s = ExampleSettings();
  s.BootSnd = L"a.wav\r\n[Actives]\r\nX";
  Save(s);
  s.BootSnd = L"a.wav";
  EXPECT_EQ(Load(), s);
}

TEST_F(SettingsFileOnWine, AReadOnlyFileIsRefusedAndStaysAsItWas) {
  Put("[Path]\r\nBootSnd=old\r\n");
  ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ErrorOf([&] { Save(ExampleSettings()); }), CannotWrite(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Disk(), "[Path]\r\nBootSnd=old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
}

TEST_F(SettingsFileOnWine, AFileThatCannotBeReplacedStaysAsItWasAndNoTemporaryFileIsLeft) {
  Put("[Path]\r\nBootSnd=old\r\n");
  // Open without delete sharing, as an editor or a virus scanner might hold it: the new
  // content is written, and only the last step, the replace, fails.
  TScopedFile held(CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  EXPECT_EQ(ErrorOf([&] { Save(ExampleSettings()); }), CannotWrite(ERROR_ACCESS_DENIED));
  held.reset();
  EXPECT_EQ(Disk(), "[Path]\r\nBootSnd=old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
}

TEST_F(SettingsFileOnWine, AFileThatCannotBeReadIsAnError) {
  Put("[Path]\r\nBootSnd=old\r\n");
  TScopedFile locked(CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(locked);
  EXPECT_EQ(ErrorOf([&] { Load(); }),
            L"設定ファイル \"" + ini + L"\" を読み込めません: " + SystemText(ERROR_SHARING_VIOLATION));
}

TEST_F(SettingsFileOnWine, AMissingFolderLoadsDefaultsAndCannotBeSaved) {
  exe = dir + L"\\gone\\Quorvane.exe";
  ini = dir + L"\\gone\\Quorvane.ini";
  EXPECT_EQ(Load(), TFormSettings());
  EXPECT_EQ(ErrorOf([&] { Save(TFormSettings()); }), CannotWrite(ERROR_PATH_NOT_FOUND));
}
} // namespace
