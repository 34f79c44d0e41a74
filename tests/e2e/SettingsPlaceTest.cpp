// Where the program keeps the user's settings when the file beside it cannot be written, and
// a settings file that is linked elsewhere, as a user meets them: nothing said at the close,
// nothing lost, the link kept. The cases that need a user other than root run in
// read-only-folder.sh.
#include "Launcher.h"

namespace {
const std::wstring MyProject = L"C:\\Work\\My Project\\App.dpr";
const wchar_t* const HeapMonitor = L"ヒープモニタを表示(-H&M)";
const wchar_t* const HeapVerify = L"ヒープベリファイ(-H&V)";

class SettingsPlace : public Launcher {
protected:
  void SetUp() override {
    Launcher::SetUp();
    RegAdd(L"Delphi7", L"App", ide);
  }
  void TearDown() override {
    SetFileAttributesW((dir + L"Quorvane.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    Launcher::TearDown();
  }

  bool Checked(const std::wstring& caption) const {
    return SendMessageW(Button(caption), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  // Starts, ticks or unticks a box by its keys as a user would, and closes with Esc: the
  // program ends by itself, with no box to answer.
  void RunAndToggle(const wchar_t* keys, const std::wstring& caption) {
    Start(L"");
    FocusMain();
    const bool before = Checked(caption);
    Keys(keys);
    ASSERT_TRUE(WaitFor([&] { return Checked(caption) != before; }));
    Keys(L"Escape");
    const bool ended = Ended();
    EXPECT_FALSE(ended ? nullptr : ErrorBox()) << "the close showed an error box";
    ASSERT_TRUE(ended) << "the close did not end the program";
  }

  TFormSettings SavedIn(const std::wstring& ini) {
    TWin32TextFileSystem files;
    return LoadLikeFormCreate(ini, files);
  }
};

TEST_F(SettingsPlace, AReadOnlyFileBesideTheProgramIsLeftAndTheUsersSettingsGoToApplicationData) {
  SaveProjectSelected(MyProject);
  const std::wstring ini = dir + L"Quorvane.ini";
  const std::string before = Settings();
  ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));

  ASSERT_NO_FATAL_FAILURE(RunAndToggle(L"alt+o alt+m", HeapMonitor));
  EXPECT_EQ(Settings(), before) << "the file beside the program was changed";
  TFormSettings saved = SavedIn(appDataIni);
  EXPECT_TRUE(saved.ShowHeapMemory);
  EXPECT_EQ(saved.Actives, (std::vector<std::wstring>{L"通常起動", MyProject})) << "the user's list did not carry over";

  // The next start restores from there.
  Start(L"");
  EXPECT_TRUE(Checked(HeapMonitor));
  EXPECT_EQ(Actives(), (std::vector<std::wstring>{L"通常起動", MyProject}));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Settings(), before);

  // Writable again, the file beside the program wins over the one in application data.
  ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL));
  const std::string appDataBefore = FileBytes(appDataIni);
  ASSERT_NO_FATAL_FAILURE(RunAndToggle(L"alt+o alt+v", HeapVerify));
  saved = Saved();
  EXPECT_FALSE(saved.ShowHeapMemory) << "not the file beside the program was read";
  EXPECT_TRUE(saved.HeapVerify) << "not the file beside the program was saved";
  EXPECT_EQ(FileBytes(appDataIni), appDataBefore);
}

// A package manager keeps the file through a hard link; a user keeps it in a synchronised
// folder through a symbolic link. Both are made on the Unix side.
struct TLinkCase {
  const char* name;
  bool symbolic;
  friend void PrintTo(const TLinkCase& c, std::ostream* os) { *os << c.name; }
};

class LinkedSettings : public SettingsPlace, public testing::WithParamInterface<TLinkCase> {
protected:
  std::wstring kept, keptIni, ini;
  void SetUp() override {
    SettingsPlace::SetUp();
    kept = dir + L"Kept";
    keptIni = kept + L"\\Quorvane.ini";
    ini = dir + L"Quorvane.ini";
  }
  void TearDown() override {
    UnixRemove(ini);
    DeleteFileW(keptIni.c_str());
    RemoveDirectoryW(kept.c_str());
    SettingsPlace::TearDown();
  }
};

TEST_P(LinkedSettings, TheLinkedToFileHoldsTheChangeAndTheLinkStays) {
  ASSERT_TRUE(CreateDirectoryW(kept.c_str(), nullptr));
  SaveProjectSelected(MyProject);
  ASSERT_TRUE(MoveFileW(ini.c_str(), keptIni.c_str()));
  ASSERT_TRUE(UnixLink(keptIni, ini, GetParam().symbolic));
  const auto id = FileId(keptIni);

  ASSERT_NO_FATAL_FAILURE(RunAndToggle(L"alt+o alt+m", HeapMonitor));
  const TFormSettings saved = SavedIn(keptIni);
  EXPECT_TRUE(saved.ShowHeapMemory) << "the linked-to file does not hold the change";
  EXPECT_EQ(saved.Actives, (std::vector<std::wstring>{L"通常起動", MyProject}));
  EXPECT_EQ(FileId(ini), FileId(keptIni)) << "the link no longer leads to the linked-to file";
  if (!GetParam().symbolic) {
    // Written in place: the package manager's copy is the very file it was.
    EXPECT_EQ(FileId(keptIni), id);
    EXPECT_EQ(LinkCount(keptIni), 2u);
  }
  EXPECT_EQ(FileBytes(appDataIni), "(no file)");
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedSettings, testing::Values(TLinkCase{"Hard", false}, TLinkCase{"Symbolic", true}),
                         [](const testing::TestParamInfo<TLinkCase>& info) { return std::string(info.param.name); });
} // namespace
