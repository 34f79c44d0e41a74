// The later IDE, bds.exe, beside the old one: the stand-in IDE registered under
// Embarcadero's key as Delphi 12 (number 23.0) with its history and the count of entries the
// IDE keeps beside it, and again under the Delphi root as the old IDE.
#include "Launcher.h"

namespace {
const std::wstring Later = L"Delphi 12 (23.0)";
const std::wstring LaterKey = L"HKCU\\Software\\Embarcadero\\BDS\\23.0";
const std::wstring HistoryProject = L"C:\\Work\\Later\\App.dproj";
const std::wstring HistoryGroup = L"C:\\Work\\Later\\All.groupproj";
const std::wstring ProjectA = L"C:\\Work\\Later\\A.dproj";
const std::wstring NewProject = L"C:\\Work\\Later New\\N.dproj";

class LaterIde : public Launcher {
protected:
  std::wstring bds;

  static void LaterAdd(const std::wstring& sub, const std::wstring& name, const wchar_t* type,
                       const std::wstring& data) {
    ASSERT_EQ(RunCommand(L"reg.exe add \"" + LaterKey + sub + L"\" /v \"" + name + L"\" /t " + type + L" /d \"" +
                         data + L"\" /f"),
              0u);
  }

  void SetUp() override {
    Launcher::SetUp();
    RunCommand(L"reg.exe delete \"HKCU\\Software\\Embarcadero\" /f");
    for (const wchar_t* folder : {L"Studio", L"Studio\\23.0", L"Studio\\23.0\\bin"})
      CreateDirectoryW((dir + folder).c_str(), nullptr);
    bds = dir + L"Studio\\23.0\\bin\\bds.exe";
    ASSERT_TRUE(CopyFileW(WindowsPath(QV_STANDIN_EXE).c_str(), bds.c_str(), FALSE));
    RegAdd(L"Delphi7", L"App", ide);
    RegAdd(L"Delphi7\\Closed Projects", L"File_0", L"0,'C:\\Work\\Seven\\Seven.dpr',2");
    LaterAdd(L"", L"App", L"REG_SZ", bds);
    LaterAdd(L"\\Closed Projects", L"File_0", L"REG_SZ", L"0,'" + HistoryProject + L"',2");
    LaterAdd(L"\\Closed Projects", L"Max Closed Files", L"REG_DWORD", L"10");
    LaterAdd(L"\\Closed Projects", L"File_1", L"REG_SZ", L"0,'" + HistoryGroup + L"',0");
    for (const wchar_t* folder : {L"C:\\Work", L"C:\\Work\\Later", L"C:\\Work\\Later New"})
      CreateDirectoryW(folder, nullptr);
    for (const std::wstring& p : {ProjectA, NewProject}) ASSERT_TRUE(WriteFileBytes(p, "<Project/>"));
  }
  void TearDown() override {
    Launcher::TearDown();
    RunCommand(L"reg.exe delete \"HKCU\\Software\\Embarcadero\" /f");
    DeleteFileW(bds.c_str());
    for (const wchar_t* folder : {L"Studio\\23.0\\bin", L"Studio\\23.0", L"Studio"})
      RemoveDirectoryW((dir + folder).c_str());
    RemoveDirectoryW(dir.c_str());
    for (const std::wstring& p : {ProjectA, NewProject}) DeleteFileW(p.c_str());
  }

  std::wstring QuotedBds() const { return L"\"" + bds + L"\""; }

  std::vector<std::wstring> VersionItems() const { return Items(VersionBox(), CB_GETCOUNT, CB_GETLBTEXT); }

  // Whether the key exists, asked of reg.exe as another program would.
  static bool KeyExists(const std::wstring& key) { return RunCommand(L"reg.exe query \"" + key + L"\"") == 0; }
};

TEST_F(LaterIde, IsListedAfterTheOldOnesWithItsHistoryAndStartsAProjectFromIt) {
  SaveState({L"通常起動"}, 0, Later);
  Start(L"");
  EXPECT_EQ(VersionItems(), (std::vector<std::wstring>{L"Delphi7", Later}));
  ASSERT_EQ(Version(), Later);
  // The count of entries is no entry.
  EXPECT_EQ(History(), (std::vector<std::wstring>{HistoryProject, HistoryGroup}));
  FocusMain();
  Keys(L"alt+h Return");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedBds() + L" \"" + HistoryProject + L"\""});
  EXPECT_EQ(Saved().LastUseIDE, Later);
  // Read, never written: nothing made under the old IDE's root for it.
  EXPECT_FALSE(KeyExists(L"HKCU\\Software\\Borland\\Delphi\\" + Later));
  EXPECT_TRUE(KeyExists(LaterKey + L"\\Closed Projects"));
}

TEST_F(LaterIde, IsRememberedForTheNextStartAndForTheProject) {
  SaveState({L"通常起動", ProjectA}, 1, L"Delphi7");
  Start(L"\"" + Later + L"\"");
  ASSERT_EQ(Version(), Later);
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedBds() + L" \"" + ProjectA + L"\""});
  TFormSettings s = Saved();
  EXPECT_EQ(s.LastUseIDE, Later);
  EXPECT_EQ(s.Versions, (std::map<std::wstring, std::wstring>{{ProjectA, Later}}));
  EndStandIns();

  // The next start opens with the version used last.
  s.ActiveItemIndex = 0;
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, s);
  Start(L"");
  EXPECT_EQ(Version(), Later);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());

  // With the old one used last, selecting the project brings its version and its history back.
  s = Saved();
  s.LastUseIDE = L"Delphi7";
  s.ActiveItemIndex = 0;
  SaveLikeFormDestroy(exe, files, s);
  Start(L"");
  ASSERT_EQ(Version(), L"Delphi7");
  EXPECT_EQ(History(), std::vector<std::wstring>{L"C:\\Work\\Seven\\Seven.dpr"});
  FocusMain();
  ClickRow(1);
  EXPECT_TRUE(WaitFor([&] { return Version() == Later; }));
  EXPECT_EQ(History(), (std::vector<std::wstring>{HistoryProject, HistoryGroup}));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Saved().LastUseIDE, Later);
}

TEST_F(LaterIde, ADirectStartNamingItStartsItsProgramAndTheProjectAloneFindsItAgain) {
  SaveState({L"通常起動"}, 0, L"Delphi7");
  ASSERT_NO_FATAL_FAILURE(Spawn(L"\"" + Later + L"\" \"" + NewProject + L"\""));
  EXPECT_FALSE(MainEverVisibleUntilEnd()) << "the main window showed";
  ASSERT_TRUE(Ended());
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedBds() + L" \"" + NewProject + L"\""});
  TFormSettings saved = Saved();
  EXPECT_EQ(saved.Actives, (std::vector<std::wstring>{L"通常起動", NewProject}));
  EXPECT_EQ(saved.Versions, (std::map<std::wstring, std::wstring>{{NewProject, Later}}));
  EndStandIns();

  // The project alone, in other letter case: its remembered version, not the one used last.
  saved.LastUseIDE = L"Delphi7";
  TWin32TextFileSystem files;
  SaveLikeFormDestroy(exe, files, saved);
  ASSERT_NO_FATAL_FAILURE(Spawn(L"\"C:\\work\\later new\\n.DPROJ\""));
  EXPECT_FALSE(MainEverVisibleUntilEnd()) << "the main window showed";
  ASSERT_TRUE(Ended());
  const auto lines = IdeCommandLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], QuotedBds() + L" \"" + NewProject + L"\"");
  EXPECT_EQ(Saved().LastUseIDE, Later);
}

TEST_F(LaterIde, TheFileDialogOffersItsProjectsFirst) {
  SaveState({L"通常起動"}, 0, L"Delphi7");
  Start(L"");
  FocusMain();
  Keys(L"alt+a");
  HWND dialog = WaitForOwnWindow(L"#32770");
  ASSERT_NE(dialog, nullptr);
  HWND types = GetDlgItem(dialog, 0x470);
  EXPECT_EQ(Items(types, CB_GETCOUNT, CB_GETLBTEXT),
            (std::vector<std::wstring>{L"登録できるプロジェクト(*.dpr,*.dproj,*.groupproj,*.bpg,*.dpk)",
                                       L"Delphiプロジェクト(*.dpr,*.dproj)", L"プロジェクトグループ(*.bpg,*.groupproj)",
                                       L"パッケージ(*.bpk)", L"すべて(*)"}));
  EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 0);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
}
} // namespace
