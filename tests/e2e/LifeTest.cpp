// How the program ends and fails, as a user meets it: a save that fails at the close stays on
// screen until answered, a shell that never takes the jump list holds neither window nor end, a close during the wait for the IDE keeps the window alive, the keys
// still work after a question disabled the button that had the focus, a log-off saves, and an
// IDE that ends at start or a missing folder is told.
#include "Launcher.h"

namespace {
const std::wstring MyProject = L"C:\\Work\\My Project\\App.dpr";

class Life : public Launcher {
protected:
  void SetUp() override {
    Launcher::SetUp();
    RegAdd(L"Delphi7", L"App", ide);
  }

  bool Checked(const std::wstring& caption) const {
    return SendMessageW(Button(caption), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  // The error box stays until it is answered: still there after a while, the program still
  // running, then gone after Enter.
  void BoxStaysUntilEnter(HWND box) {
    Sleep(3000);
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the error box closed by itself";
    EXPECT_TRUE(Running());
    Keys(L"Return");
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box) || !Running(); }));
  }
};

// The system's destination list treated as one that never answers, for the life of the object.
class TBlockingJumpList {
public:
  static constexpr const wchar_t* Key = L"HKLM\\Software\\Classes\\CLSID\\";
  static constexpr const wchar_t* SystemClass = L"{77F10CF0-3DB5-4966-B520-B7C54FD35ED6}";
  static constexpr const wchar_t* BlockingClass = L"{5B3C2F4E-9D1A-4E2B-8C7F-51A6D0E4B9A1}";

  explicit TBlockingJumpList(const std::wstring& mark) {
    SetEnvironmentVariableW(L"QV_JUMPLIST_MARK", mark.c_str());
    const std::wstring server = std::wstring(Key) + BlockingClass + L"\\InprocServer32";
    EXPECT_EQ(RunCommand(L"reg.exe add \"" + server + L"\" /ve /d \"" + WindowsPath(QV_BLOCKING_JUMPLIST_DLL) + L"\" /f"), 0u);
    EXPECT_EQ(RunCommand(L"reg.exe add \"" + server + L"\" /v ThreadingModel /d Apartment /f"), 0u);
    EXPECT_EQ(RunCommand(L"reg.exe add \"" + std::wstring(Key) + SystemClass + L"\\TreatAs\" /ve /d \"" +
                         BlockingClass + L"\" /f"),
              0u);
  }
  ~TBlockingJumpList() {
    RunCommand(L"reg.exe delete \"" + std::wstring(Key) + SystemClass + L"\\TreatAs\" /f");
    RunCommand(L"reg.exe delete \"" + std::wstring(Key) + BlockingClass + L"\" /f");
    SetEnvironmentVariableW(L"QV_JUMPLIST_MARK", nullptr);
  }
  TBlockingJumpList(const TBlockingJumpList&) = delete;
  TBlockingJumpList& operator=(const TBlockingJumpList&) = delete;
};

// The close saves, takes the window away at once and leaves the jump list to its writer; a
// shell that never answers gets a bounded time (2 s), then the program ends anyway.
TEST_F(Life, AJumpListThatNeverAnswersHoldsNeitherTheWindowNorTheEnd) {
  const std::wstring mark = dir + L"jump list begun";
  const TBlockingJumpList blocking(mark);
  SaveProjectSelected(MyProject);
  ASSERT_NO_FATAL_FAILURE(Start(L""));
  PostMessageW(main, WM_CLOSE, 0, 0);
  const HWND window = main;
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 1500))
      << "the window waited for the jump list";
  EXPECT_TRUE(WaitFor([&] { return GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000))
      << "the writer never reached the list";
  EXPECT_TRUE(Ended(10000)) << "the program waited for the jump list";
  EXPECT_EQ(Saved().Actives, (std::vector<std::wstring>{L"通常起動", MyProject}));
  DeleteFileW(mark.c_str());
}

const wchar_t* const HeapMonitor = L"ヒープモニタを表示(-H&M)";

// Esc and the end of a launch both close the window; the save fails on a read-only file.
struct TFailedSave {
  const char* name;
  bool launch;
  friend void PrintTo(const TFailedSave& f, std::ostream* os) { *os << f.name; }
};

class FailedSave : public Life, public testing::WithParamInterface<TFailedSave> {};

TEST_P(FailedSave, ErrorBoxNamingTheFileStaysUntilAnsweredAndTheFileIsUntouched) {
  SetIdeTiming(0, 60000);
  SaveProjectSelected(MyProject);
  const std::wstring ini = dir + L"Quorvane.ini";
  const std::string before = Settings();
  Start(L"Delphi7");
  // Made read-only while the program runs: a file it chose because it could write it.
  ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
  FocusMain();
  Keys(L"alt+o alt+m");
  ASSERT_TRUE(WaitFor([&] { return Checked(HeapMonitor); }));
  Keys(GetParam().launch ? L"Return" : L"Escape");
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }));
  EXPECT_NE(BoxText(box).find(ini), std::wstring::npos) << testing::PrintToString(BoxText(box));
  EXPECT_NE(BoxText(box).find(L"保存されません"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  HWND ideWindow = IdeWindow();
  BoxStaysUntilEnter(box);
  EXPECT_TRUE(Ended());
  if (GetParam().launch) {
    EXPECT_TRUE(ideWindow && IsWindowVisible(ideWindow)) << "the IDE ended with the launcher";
  }
  SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Settings(), before);
}

INSTANTIATE_TEST_SUITE_P(Closes, FailedSave, testing::Values(TFailedSave{"Esc", false}, TFailedSave{"Launch", true}),
                         [](const testing::TestParamInfo<TFailedSave>& info) { return std::string(info.param.name); });

// The run works on defaults: a version selected, the normal start selected, a launch without
// an empty project; and the close keeps the file as it was.
TEST_F(Life, SettingsLockedAtStartAreNotOverwrittenAndTheRunWorksOnDefaults) {
  SaveProjectSelected(MyProject);
  const std::wstring ini = dir + L"Quorvane.ini";
  const std::string before = Settings();
  HANDLE lock = CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Spawn(L"");
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; })) << "the failed read is not told";
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !ErrorBox(); }));
  CloseHandle(lock);
  WaitForMain();
  EXPECT_EQ(Version(), L"Delphi7");
  EXPECT_EQ(Actives(), std::vector<std::wstring>{L"通常起動"});
  EXPECT_EQ(Selected(), 0);
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }, 20000)) << "the close does not say the changes are lost";
  EXPECT_NE(BoxText(box).find(ini), std::wstring::npos) << testing::PrintToString(BoxText(box));
  EXPECT_NE(BoxText(box).find(L"保存されません"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde()});
  BoxStaysUntilEnter(box);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Settings(), before);
}

// A settings file of 2 GiB (a wrong file renamed, a damaged disk) is refused, not read: the box
// names the file, the run works on defaults, and the close leaves the file as it was.
TEST_F(Life, AnOversizedSettingsFileIsRefusedAndNeverWrittenOver) {
  const std::wstring ini = dir + L"Quorvane.ini";
  const std::string head = "[DelphiOption]\r\nHM=1\r\n";
  HANDLE f = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, head.data(), DWORD(head.size()), &written, nullptr);
  LARGE_INTEGER size{};
  size.QuadPart = 2ll << 30; // sparse: the rest takes no room on the disk
  ASSERT_TRUE(SetFilePointerEx(f, size, nullptr, FILE_BEGIN) && SetEndOfFile(f));
  CloseHandle(f);

  Spawn(L"");
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }, 20000)) << "the refusal is not told";
  EXPECT_NE(BoxText(box).find(L"\"" + ini + L"\" は大きすぎるため読み込めません"), std::wstring::npos)
      << testing::PrintToString(BoxText(box));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !ErrorBox(); }));
  WaitForMain();
  EXPECT_FALSE(Checked(HeapMonitor)) << "not the defaults";
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }, 20000));
  EXPECT_NE(BoxText(box).find(L"保存されません"), std::wstring::npos) << testing::PrintToString(BoxText(box));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(Ended(20000));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(ini.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, std::uint64_t(2) << 30);
  f = CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  std::string start(head.size(), '\0');
  ReadFile(f, start.data(), DWORD(start.size()), &written, nullptr);
  CloseHandle(f);
  EXPECT_EQ(start, head);
}

TEST_F(Life, TheWindowAnswersDuringTheWaitAndEscEndsItWhileTheIdeGoesOnLoading) {
  SetIdeTiming(9000, 30000);
  Start(L"Delphi7");
  FocusMain();
  // No splash of ours: the main window is the one that must stay alive.
  Keys(L"alt+o alt+s Down Down Down Down");
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(Button(L"表示しない"), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  Keys(L"alt+b Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  Keys(L"alt+o");
  EXPECT_TRUE(WaitFor([&] { return PageIndex() == 2; }, 2000)) << "the window no longer answers";
  ASSERT_TRUE(Running());
  Keys(L"Escape");
  // The launcher goes at the next cycle; the IDE is left to load and shows its window later.
  ASSERT_TRUE(Ended(3000)) << "the close did not end the wait";
  HWND ideWindow = IdeWindow();
  ASSERT_NE(ideWindow, nullptr);
  EXPECT_FALSE(IsWindowVisible(ideWindow));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(ideWindow) != FALSE; }, 15000)) << "the IDE did not go on";
  EXPECT_EQ(IdeCommandLines(), std::vector<std::wstring>{QuotedIde() + L" -ns "});
  EXPECT_EQ(Saved().Splash, 4);
}

// A question answered with Enter after a click on Delete: the button that had the focus is
// disabled now, and the keys must still reach the window's buttons.
struct TAfterDelete {
  const char* name;
  const wchar_t* key;
  bool starts;
  friend void PrintTo(const TAfterDelete& a, std::ostream* os) { *os << a.name; }
};

class AfterDelete : public Life, public testing::WithParamInterface<TAfterDelete> {};

TEST_P(AfterDelete, KeysStillReachTheDefaultAndCancelButtons) {
  SaveProjectSelected(MyProject);
  Start(L"Delphi7");
  FocusMain();
  Click(Button(L"削除(&D)"));
  HWND question = AnswerWithEnter();
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Actives() == std::vector<std::wstring>{L"通常起動"}; }));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(question) || !IsWindowVisible(question); }));
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
  Sleep(300);
  Keys(GetParam().key);
  ASSERT_TRUE(Ended()) << "the key did nothing";
  EXPECT_EQ(IdeCommandLines(), GetParam().starts ? std::vector<std::wstring>{QuotedIde()} : std::vector<std::wstring>{});
  EXPECT_EQ(Saved().Actives, std::vector<std::wstring>{L"通常起動"});
}

INSTANTIATE_TEST_SUITE_P(Keys, AfterDelete,
                         testing::Values(TAfterDelete{"Esc", L"Escape", false}, TAfterDelete{"Enter", L"Return", true}),
                         [](const testing::TestParamInfo<TAfterDelete>& info) { return std::string(info.param.name); });

// Another version chosen during the wait: the message still names the program started.
TEST_F(Life, IdeThatEndsWithoutAWindowIsReportedWithItsExitCode) {
  RegAdd(L"Delphi6", L"App", L"C:\\D6\\delphi32.exe");
  SetIdeTiming(60000, 2500);
  SetEnvironmentVariableW(L"QV_IDE_EXIT_CODE", L"3");
  Start(L"Delphi7");
  FocusMain();
  Keys(L"Return");
  ASSERT_TRUE(WaitFor([&] { return !IdeCommandLines().empty(); }));
  HWND versions = Children(main, L"ComboBox")[0];
  SendMessageW(versions, CB_SETCURSEL, SendMessageW(versions, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Delphi6")), 0);
  PostMessageW(GetParent(versions), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(versions), CBN_SELCHANGE), LPARAM(versions));
  ASSERT_TRUE(WaitFor([&] { return Version() == L"Delphi6"; }));
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = ErrorBox()) != nullptr; }));
  const std::wstring text = BoxText(box);
  EXPECT_NE(text.find(L"IDE が起動中に終了しました"), std::wstring::npos) << testing::PrintToString(text);
  EXPECT_NE(text.find(ide), std::wstring::npos) << testing::PrintToString(text);
  EXPECT_NE(text.find(L"終了コード: 3"), std::wstring::npos) << testing::PrintToString(text);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !ErrorBox(); }));
  EXPECT_TRUE(Running());
  FocusMain();
  Keys(L"alt+o");
  EXPECT_TRUE(WaitFor([&] { return PageIndex() == 2; }));
  Keys(L"Escape");
  EXPECT_TRUE(Ended());
}

// What the buttons say when there is nothing they can start or open.
struct TNothingThere {
  const char* name;
  const wchar_t* app; // the version's program; nullptr: no version registered at all
  const wchar_t* button;
  const wchar_t* message;
  friend void PrintTo(const TNothingThere& n, std::ostream* os) { *os << n.name; }
};

class NothingThere : public Launcher, public testing::WithParamInterface<TNothingThere> {};

TEST_P(NothingThere, IsTold) {
  if (GetParam().app) RegAdd(L"Delphi7", L"App", GetParam().app);
  Start(L"");
  PostMessageW(Button(GetParam().button), BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = OwnWindow(L"#32770")) != nullptr; }));
  const std::wstring text = BoxText(box);
  EXPECT_NE(text.find(GetParam().message), std::wstring::npos) << testing::PrintToString(text);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !OwnWindow(L"#32770"); }));
  EXPECT_TRUE(Running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingThere,
    testing::Values(TNothingThere{"BootWithoutVersions", nullptr, L"起動(&E)", L"IDE のバージョンが登録されていません。"},
                    TNothingThere{"BinFolderMissing", L"C:\\Nowhere\\Bin\\delphi32.exe", L"&Binフォルダを開く",
                                  L"フォルダが見つかりません: C:\\Nowhere\\Bin"}),
    [](const testing::TestParamInfo<TNothingThere>& info) { return std::string(info.param.name); });

// Runs in a prefix of its own: ending the session ends every windowed program of the prefix.
class EndOfSession : public Life {};

TEST_F(EndOfSession, SavesTheState) {
  Start(L"Delphi7");
  FocusMain();
  Keys(L"alt+o alt+m");
  ASSERT_TRUE(WaitFor([&] { return Checked(HeapMonitor); }));
  ASSERT_EQ(RunCommand(L"wineboot.exe -e"), 0u);
  ASSERT_TRUE(Ended(20000));
  EXPECT_TRUE(Saved().ShowHeapMemory) << "the log-off lost the change";
}
} // namespace
