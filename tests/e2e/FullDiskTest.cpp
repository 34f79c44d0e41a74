// A settings file on a disk that is full, as a user of a small disk meets it at the close:
// the box says that the changes are not kept and that the previous settings are, and the file
// holds its old bytes exactly. The disk is a small file system that full-disk.sh mounts (as
// root) and names in QV_FULL_DISK; without it the cases are skipped.
#include "Launcher.h"

namespace {
const wchar_t* const HeapMonitor = L"ヒープモニタを表示(-H&M)";
const wchar_t* const Kept = L"今回の変更は保存されません。以前の設定はそのまま残っています。";

class FullDisk : public Launcher {
protected:
  std::wstring disk, app, ini, fill;
  std::vector<std::wstring> empties;
  DWORD spaceError = 0, fileError = 0;

  void SetUp() override {
    Launcher::SetUp();
    char unixDisk[512] = {};
    if (!GetEnvironmentVariableA("QV_FULL_DISK", unixDisk, sizeof unixDisk))
      GTEST_SKIP() << "needs a small file system mounted by tests/e2e/full-disk.sh (as root)";
    RegAdd(L"Delphi7", L"App", ide);
    disk = WindowsPath(unixDisk);
    app = disk + L"\\App\\";
    ASSERT_TRUE(CreateDirectoryW(app.c_str(), nullptr));
    DeleteFileW(exe.c_str());
    exe = app + L"Quorvane.exe";
    ini = app + L"Quorvane.ini";
    fill = disk + L"\\fill";
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_QUORVANE_EXE).c_str(), exe.c_str(), FALSE));
  }
  void TearDown() override {
    Launcher::TearDown();
    if (app.empty()) return;
    DeleteFileW(fill.c_str());
    for (const std::wstring& e : empties) DeleteFileW(e.c_str());
    DeleteFileW(ini.c_str());
    DeleteFileW((app + L"kept.ini").c_str());
    for (const std::wstring& e : TempFiles()) DeleteFileW((app + e).c_str());
    RemoveDirectoryW(app.c_str());
  }

  // Fills the disk: its space, then its room for new files; each with the error it ended on.
  void Fill() {
    HANDLE f = CreateFileW(fill.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const std::string block(65536, 'f');
    // A write that finds too little room writes what fits; the next one fails.
    for (DWORD written = 0; WriteFile(f, block.data(), DWORD(block.size()), &written, nullptr);) {
    }
    spaceError = GetLastError();
    CloseHandle(f);
    for (int n = 0; n < 100000; ++n) {
      const std::wstring name = disk + L"\\e" + std::to_wstring(n);
      HANDLE e = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      if (e == INVALID_HANDLE_VALUE) {
        fileError = GetLastError();
        break;
      }
      CloseHandle(e);
      empties.push_back(name);
    }
  }

  std::vector<std::wstring> TempFiles() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((app + L"~qv*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

  // Runs, ticks the heap monitor, closes with Esc; the text of the box the close shows, which
  // is then answered.
  std::wstring CloseBoxText() {
    Start(L"");
    FocusMain();
    Keys(L"alt+o alt+m");
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(Button(HeapMonitor), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Keys(L"Escape");
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = ErrorBox()) != nullptr; }, 20000)) return L"(no box)";
    const std::wstring text = BoxText(box);
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(Ended(20000));
    return text;
  }
};

// A file of size bytes in the program's own form, whose next save is a few bytes longer (the
// version it names is not installed, so the one selected is saved instead): at ten pages
// exactly, the save needs a page the disk does not have.
std::string SettingsOfSize(size_t size) {
  std::string head = "[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=0\r\nSplash=0\r\n\r\n"
                     "[BootOption]\r\nActiveItemIndex=0\r\nLastUseIDE=7.0\r\n\r\n"
                     "[Path]\r\nBootSnd=\r\n\r\n[Actives]\r\n" + NormalBootCp932 + "\r\n";
  std::string body;
  for (int n = 0; head.size() + body.size() + 64 < size; ++n) body += "C:\\Work\\Project" + std::to_string(n) + "\\P.dpr\r\n";
  const size_t room = size - head.size() - body.size() - std::string("\\L.dpr\r\n\r\n").size() - 3;
  body += "C:\\" + std::string(room, 'x') + "\\L.dpr\r\n\r\n";
  return head + body;
}

TEST_F(FullDisk, AHardLinkedFileKeepsItsOldBytesAndTheBoxSaysSo) {
  const std::string before = SettingsOfSize(40960);
  ASSERT_EQ(before.size(), 40960u);
  ASSERT_TRUE(WriteFileBytes(ini, before));
  ASSERT_TRUE(CreateHardLinkW((app + L"kept.ini").c_str(), ini.c_str(), nullptr));
  ASSERT_EQ(LinkCount(ini), 2u);
  ASSERT_NO_FATAL_FAILURE(Fill());
  EXPECT_EQ(spaceError, DWORD(ERROR_DISK_FULL)) << "how Wine reports a full disk";

  const std::wstring text = CloseBoxText();
  EXPECT_NE(text.find(ini), std::wstring::npos) << testing::PrintToString(text);
  EXPECT_NE(text.find(Kept), std::wstring::npos) << testing::PrintToString(text);
  EXPECT_EQ(FileBytes(ini), before) << "the old bytes, exactly";
  EXPECT_EQ(FileBytes(app + L"kept.ini"), before);
  EXPECT_EQ(LinkCount(ini), 2u);
  EXPECT_TRUE(TempFiles().empty());
}

// No room for a new file (the disk's files used up, and its space): the save fails with the file
// as it was, even where writing over it in place would fit, since the folder did not refuse.
TEST_F(FullDisk, WithoutRoomForTheTemporaryFileTheFileIsLeftAsItWas) {
  const std::string before = SettingsOfSize(40000); // its save fits in its last page
  ASSERT_EQ(before.size(), 40000u);
  ASSERT_TRUE(WriteFileBytes(ini, before));
  ASSERT_NO_FATAL_FAILURE(Fill());
  EXPECT_EQ(fileError, DWORD(ERROR_DISK_FULL)) << "how Wine reports a file system without room for a file";

  const std::wstring text = CloseBoxText();
  EXPECT_NE(text.find(Kept), std::wstring::npos) << testing::PrintToString(text);
  EXPECT_EQ(FileBytes(ini), before);
  EXPECT_TRUE(TempFiles().empty());
}
} // namespace
