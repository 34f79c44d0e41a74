// The main window as a user works with it: what it restores from the settings file and the
// registry, what its buttons do to the project lists, what it writes back, and how it keeps
// going when the registry or the file fails.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "DialogUser.h"
#include "FileSystem.h"
#include "Main.h"
#include "ProjectMarks.h"
#include "PathParts.h"
#include "TestFiles.h"
#include "WindowTesting.h"

namespace {
using Items = std::vector<std::wstring>;
const wchar_t* const Normal = L"通常起動";
const wchar_t* const Root = L"Software\\Borland\\Delphi";

void SetValue(const std::wstring& key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(Root) + L"\\" + key).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(k, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(k);
}

void SetText(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
  SetValue(key, name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
}

// A window's text read without a message: the answering thread must never wait for the
// test's thread, which may be waiting for it.
std::wstring TextNoWait(HWND w) {
  wchar_t text[512] = {};
  InternalGetWindowText(w, text, 512);
  return text;
}

// Texts of a window and its children, to find what a message box says.
std::wstring AllTexts(HWND w) {
  std::wstring all = TextNoWait(w);
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all += L"\n" + TextNoWait(c);
  return all;
}

HWND FirstButton(HWND w) {
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[32];
    GetClassNameW(c, cls, 32);
    if (_wcsicmp(cls, L"Button") == 0) return c;
  }
  return nullptr;
}

// The first visible window of this process captioned "Quorvane" with a button: the
// application's error box.
HWND WaitForErrorBox(DWORD timeoutMs = 10000) {
  const DWORD start = GetTickCount();
  do {
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, nullptr, L"Quorvane"))) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == GetCurrentProcessId() && IsWindowVisible(w) && FirstButton(w)) return w;
    }
    Sleep(20);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

// Reads the error box when it shows and presses its button.
class TErrorBoxUser {
public:
  TErrorBoxUser()
      : thread_([this] {
          if (HWND box = WaitForErrorBox()) {
            Sleep(200);
            text = AllTexts(box);
            PostMessageW(FirstButton(box), BM_CLICK, 0, 0);
          }
        }) {}
  ~TErrorBoxUser() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::wstring text;

private:
  std::thread thread_;
};

// Answers a yes/no question: Enter on its focused button, or a click on one of its buttons.
std::thread Answer(const wchar_t* button, std::wstring& asked) {
  const DWORD mainThread = GetCurrentThreadId();
  return std::thread([button, &asked, mainThread] {
    HWND dlg = WaitForWindow(L"TMessageForm");
    if (!dlg) return;
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    for (int i = 0; i < 500 && !(gui.hwndFocus && GetParent(gui.hwndFocus) == dlg); ++i) {
      Sleep(10);
      GetGUIThreadInfo(mainThread, &gui);
    }
    Sleep(100);
    asked = AllTexts(dlg);
    if (!button) {
      PostMessageW(gui.hwndFocus, WM_KEYDOWN, VK_RETURN, 1);
      PostMessageW(gui.hwndFocus, WM_KEYUP, VK_RETURN, 0xC0000001);
      return;
    }
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (TextNoWait(c) == button) {
        PostMessageW(c, BM_CLICK, 0, 0);
        return;
      }
  });
}

class Behaviour : public testing::Test {
protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, Root);
    SetText(L"5.0", L"App", L"C:\\Borland\\Delphi5\\Bin\\delphi32.exe");
    SetText(L"5.0\\Closed Projects", L"File_0", L"0,'C:\\Work\\One\\One.dpr',1");
    SetText(L"5.0\\Closed Projects", L"File_1", L"0,'C:\\Work\\Two Words\\Two.bpg',2");
    SetText(L"7.0", L"App", L"C:\\Borland\\Delphi7\\Bin\\delphi32.exe");
    RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\7.0\\Closed Projects", &scratch_);
    RegCloseKey(scratch_);
    ini = ChangeFileExt(Application().ExeName(), L".ini");
    DeleteFileW(ini.c_str());
  }
  void TearDown() override {
    Close();
    DeleteFileW(ini.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, Root);
  }

  void Open() {
    Application().Title = L"Quorvane";
    Application().CreateForm(Quorvane);
  }
  // Destroys the window as the application does at its end: the state is saved.
  void Close() {
    if (!Quorvane) return;
    Application().DestroyForms();
    Quorvane = nullptr;
  }
  void WriteIni(const std::string& bytes) { ASSERT_TRUE(WriteFileBytes(ini, bytes)); }
  std::string ReadIni() { return FileBytes(ini); }
  // A settings file whose project list is the given one, the entry at index selected.
  void WriteActives(const Items& items, int index) {
    std::string bytes = "[BootOption]\r\nActiveItemIndex=" + std::to_string(index) + "\r\n\r\n[Actives]\r\n";
    for (const auto& i : items) bytes += Cp932(i) + "\r\n";
    WriteIni(bytes + "\r\n");
  }
  // The user's selection in a list: the program's selection, then the list's notification.
  static void UserSelects(TListBox* list, int index) {
    list->SetItemIndex(index);
    SendMessageW(GetParent(list->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->Handle()), LBN_SELCHANGE),
                 LPARAM(list->Handle()));
  }
  static void UserSelectsVersion(const std::wstring& version) {
    TComboBox* box = Quorvane->IDEVersion;
    box->SetItemIndex(int(SendMessageW(box->Handle(), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(version.c_str()))));
    SendMessageW(GetParent(box->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box->Handle()), CBN_SELCHANGE),
                 LPARAM(box->Handle()));
  }
  static std::vector<bool> MoveButtons() {
    return {Quorvane->Delete->Enabled(), Quorvane->Up->Enabled(), Quorvane->Down->Enabled()};
  }

  std::wstring ini;

private:
  HKEY scratch_ = nullptr;
};

TEST_F(Behaviour, FirstStartShowsTheDefaultsAndTheFirstVersionsHistory) {
  Open();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), Items{Normal});
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 0);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(Quorvane->NoProject->Checked() || Quorvane->ShowHeapMemory->Checked() ||
               Quorvane->HeapVerify->Checked());
  EXPECT_EQ(Quorvane->SplashScreen->ItemIndex(), 0);
  EXPECT_EQ(Quorvane->PageControl->ActivePage(), Quorvane->NormalBoot);
  EXPECT_EQ(Quorvane->IDEVersion->Text(), L"5.0");
  EXPECT_EQ(Quorvane->HistoryProjects->Items(), (Items{L"C:\\Work\\One\\One.dpr", L"C:\\Work\\Two Words\\Two.bpg"}));
  EXPECT_EQ(Quorvane->HistoryProjects->ItemIndex(), 0);
  EXPECT_EQ(IdeAppPath, L"C:\\Borland\\Delphi5\\Bin\\delphi32.exe");
  EXPECT_EQ(ReadIni(), "(no file)"); // nothing is written before the close
}

TEST_F(Behaviour, RestoresEveryValueOfTheSettingsFile) {
  WriteIni("[DelphiOption]\r\nNP=1\r\nHM=0\r\nHV=2\r\nSplash=0x3\r\n\r\n[BootOption]\r\nActiveItemIndex=2\r\n"
           "LastUseIDE=7.0\r\n\r\n[Path]\r\nBootSnd=C:\\Sounds\\start.wav\r\n\r\n[Actives]\r\n" +
           Cp932(Normal) + "\r\nC:\\A\\A.dpr\r\nC:\\B\\B.dpr\r\nC:\\A\\A.dpr\r\n\r\n");
  Open();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{Normal, L"C:\\A\\A.dpr", L"C:\\B\\B.dpr", L"C:\\A\\A.dpr"}));
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 2);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(Quorvane->NoProject->Checked());
  EXPECT_FALSE(Quorvane->ShowHeapMemory->Checked());
  EXPECT_TRUE(Quorvane->HeapVerify->Checked());
  EXPECT_EQ(Quorvane->SplashScreen->ItemIndex(), 3);
  EXPECT_EQ(Quorvane->IDEVersion->Text(), L"7.0");
  EXPECT_EQ(Quorvane->BootSound->Text(), L"C:\\Sounds\\start.wav");
  // A version without history: an empty list with nothing selected.
  EXPECT_EQ(Quorvane->HistoryProjects->Count(), 0);
  EXPECT_EQ(IdeAppPath, L"C:\\Borland\\Delphi7\\Bin\\delphi32.exe");
}

struct TIndexCase {
  const char* stored;
  int selected;
};

class StoredIndex : public Behaviour, public testing::WithParamInterface<TIndexCase> {};

// The stored index is fitted into the list as loaded: never wrapped, never out of range.
TEST_P(StoredIndex, IsFittedIntoTheList) {
  WriteIni(std::string("[BootOption]\r\nActiveItemIndex=") + GetParam().stored + "\r\nLastUseIDE=none\r\n\r\n" +
           "[Actives]\r\n" + Cp932(Normal) + "\r\nC:\\A.dpr\r\nC:\\B.dpr\r\n\r\n");
  Open();
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), GetParam().selected);
  // An unknown last version falls back to the first one.
  EXPECT_EQ(Quorvane->IDEVersion->Text(), L"5.0");
}

INSTANTIATE_TEST_SUITE_P(Behaviour, StoredIndex,
                         testing::Values(TIndexCase{"99", 2}, TIndexCase{"-5", 0}, TIndexCase{"-1", 0},
                                         TIndexCase{"1", 1}, TIndexCase{"x", 0}));

struct TMoveCase {
  int selected;
  bool up;
  Items after;
  int selectedAfter;
};

class Move : public Behaviour, public testing::WithParamInterface<TMoveCase> {};

// A step past either end swaps with the entry at the other end; the entries between stay.
TEST_P(Move, ExchangesTheSelectedEntryWithItsTarget) {
  const TMoveCase& c = GetParam();
  WriteActives({Normal, L"A", L"B", L"C"}, c.selected);
  Open();
  (c.up ? Quorvane->Up : Quorvane->Down)->Click();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), c.after);
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), c.selectedAfter);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(Behaviour, Move,
                         testing::Values(TMoveCase{1, true, {Normal, L"C", L"B", L"A"}, 3},
                                         TMoveCase{3, false, {Normal, L"C", L"B", L"A"}, 1},
                                         TMoveCase{2, true, {Normal, L"B", L"A", L"C"}, 1},
                                         TMoveCase{2, false, {Normal, L"A", L"C", L"B"}, 3}));

TEST_F(Behaviour, SelectingAnEntryDecidesWhichButtonsWork) {
  WriteActives({Normal, L"A"}, 1);
  Open();
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{true, false, false}));
  // Copying from the history adds at the end, keeps the selection and leaves the buttons.
  Quorvane->AddProjectActive->Click();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{Normal, L"A", L"C:\\Work\\One\\One.dpr"}));
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 1);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{true, false, false}));
  UserSelects(Quorvane->ActiveProjects, 1);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{true, true, true}));
  UserSelects(Quorvane->ActiveProjects, 0);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{false, false, false}));
}

TEST_F(Behaviour, DeleteAsksFirst) {
  WriteActives({Normal, L"A", L"B"}, 2);
  Open();
  std::wstring asked;
  std::thread no = Answer(L"いいえ(&N)", asked);
  Quorvane->Delete->Click();
  no.join();
  EXPECT_NE(asked.find(L"削除しますか？"), std::wstring::npos);
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{Normal, L"A", L"B"}));
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 2);

  std::thread enter = Answer(nullptr, asked); // Enter answers Yes here
  Quorvane->Delete->Click();
  enter.join();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{Normal, L"A"}));
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 0);
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{false, false, false}));
}

TEST_F(Behaviour, ClearingTheHistoryAsksWithNoAsTheDefault) {
  Open();
  std::wstring asked;
  std::thread enter = Answer(nullptr, asked);
  Quorvane->ClearAllHistory->Click();
  enter.join();
  EXPECT_NE(asked.find(L"りれきをすべて削除しますか？"), std::wstring::npos);
  EXPECT_EQ(Quorvane->HistoryProjects->Count(), 2);

  std::thread yes = Answer(L"はい(&Y)", asked);
  Quorvane->ClearAllHistory->Click();
  yes.join();
  EXPECT_EQ(Quorvane->HistoryProjects->Count(), 0);
  HKEY key;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\5.0\\Closed Projects", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // Nothing selected in the history: the copy adds no empty entry.
  Quorvane->AddProjectActive->Click();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), Items{Normal});
}

// A history the registry will not let go of (its key's rights refuse it) is told, and stays.
// Wine checks a key's rights when it is opened, not when it is deleted: only rights that refuse
// every opening make the delete fail, and the list then can read nothing either.
TEST_F(Behaviour, AHistoryTheRegistryKeepsIsToldAndStays) {
  Open();
  ASSERT_EQ(Quorvane->HistoryProjects->Count(), 2);
  HKEY history = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\5.0\\Closed Projects", 0, KEY_ALL_ACCESS,
                          &history),
            ERROR_SUCCESS);
  PSECURITY_DESCRIPTOR denyAll = nullptr, allowAll = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(D;;GA;;;WD)", SDDL_REVISION_1, &denyAll, nullptr));
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;WD)", SDDL_REVISION_1, &allowAll, nullptr));
  ASSERT_EQ(RegSetKeySecurity(history, DACL_SECURITY_INFORMATION, denyAll), ERROR_SUCCESS);

  std::wstring asked, error;
  std::thread yes = Answer(L"はい(&Y)", asked);
  try {
    Quorvane->ClearAllHistory->Click();
  } catch (const Exception& e) {
    error = e.Message();
  }
  yes.join();
  // The handle opened before the rights changed still may give them back.
  EXPECT_EQ(RegSetKeySecurity(history, DACL_SECURITY_INFORMATION, allowAll), ERROR_SUCCESS);
  DWORD values = 0;
  RegQueryInfoKeyW(history, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(history);
  LocalFree(denyAll);
  LocalFree(allowAll);
  EXPECT_EQ(error.find(L"バージョン 5.0 のりれきを削除できません: "), 0u) << testing::PrintToString(error);
  EXPECT_EQ(values, 2u) << "the history is gone";
  // What the registry holds is what the list shows, once it can be read.
  UserSelectsVersion(L"7.0");
  UserSelectsVersion(L"5.0");
  EXPECT_EQ(Quorvane->HistoryProjects->Items(), (Items{L"C:\\Work\\One\\One.dpr", L"C:\\Work\\Two Words\\Two.bpg"}));
}

TEST_F(Behaviour, SwitchingTheVersionReloadsItsHistory) {
  Open();
  UserSelectsVersion(L"7.0");
  EXPECT_EQ(Quorvane->HistoryProjects->Count(), 0);
  EXPECT_EQ(IdeAppPath, L"C:\\Borland\\Delphi7\\Bin\\delphi32.exe");
  UserSelectsVersion(L"5.0");
  EXPECT_EQ(Quorvane->HistoryProjects->Count(), 2);
  EXPECT_EQ(Quorvane->HistoryProjects->ItemIndex(), -1); // only the start selects one
}

// What the close writes: the example layout of the file, duplicates kept, in list order.
TEST_F(Behaviour, CloseWritesTheStateAndTheNextStartRestoresIt) {
  Open();
  Quorvane->AddProjectActive->Click();
  Quorvane->AddProjectActive->Click();
  Quorvane->ShowHeapMemory->SetChecked(true);
  Quorvane->BootSound->SetText(L"  C:\\Sounds\\開始.wav ");
  UserSelects(Quorvane->ActiveProjects, 2);
  Close();
  EXPECT_EQ(ReadIni(), "[DelphiOption]\r\nNP=0\r\nHM=1\r\nHV=0\r\nSplash=0\r\n\r\n"
                       "[BootOption]\r\nActiveItemIndex=2\r\nLastUseIDE=5.0\r\n\r\n"
                       "[Path]\r\nBootSnd=C:\\Sounds\\" +
                           Cp932(L"開始") + ".wav\r\n\r\n[Actives]\r\n" + Cp932(Normal) +
                           "\r\nC:\\Work\\One\\One.dpr\r\nC:\\Work\\One\\One.dpr\r\n\r\n");
  Open();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{Normal, L"C:\\Work\\One\\One.dpr", L"C:\\Work\\One\\One.dpr"}));
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 2);
  EXPECT_TRUE(Quorvane->ShowHeapMemory->Checked());
  EXPECT_EQ(Quorvane->BootSound->Text(), L"C:\\Sounds\\開始.wav");
}

// The first line takes index 0 whatever it says: it is never deleted or moved.
TEST_F(Behaviour, TheFirstLineIsTheNormalStartWhateverItSays) {
  WriteActives({L"C:\\First.dpr", L"A", L"B"}, 0);
  Open();
  EXPECT_EQ(MoveButtons(), (std::vector<bool>{false, false, false}));
  UserSelects(Quorvane->ActiveProjects, 1);
  Quorvane->Up->Click();
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{L"C:\\First.dpr", L"B", L"A"}));
}

TEST_F(Behaviour, AHistoryValueOfTheWrongTypeIsReportedAndTheWindowGoesOn) {
  const DWORD number = 7;
  SetValue(L"5.0\\Closed Projects", L"File_2", REG_DWORD, &number, sizeof number);
  SetText(L"5.0\\Closed Projects", L"File_3", L"0,'C:\\Work\\Four\\Four.dpr',1");
  WriteIni("[BootOption]\r\nLastUseIDE=7.0\r\n\r\n");
  Open();
  {
    TErrorBoxUser user;
    UserSelectsVersion(L"5.0");
    user.Join();
    EXPECT_NE(user.text.find(L"File_2"), std::wstring::npos) << testing::PrintToString(user.text);
  }
  EXPECT_EQ(Quorvane->HistoryProjects->Items(), (Items{L"C:\\Work\\One\\One.dpr", L"C:\\Work\\Two Words\\Two.bpg"}));
  // Still usable: another version loads, and the state is saved at the close.
  UserSelectsVersion(L"7.0");
  EXPECT_EQ(Quorvane->HistoryProjects->Count(), 0);
  Close();
  EXPECT_NE(ReadIni().find("LastUseIDE=7.0"), std::string::npos);
}

TEST_F(Behaviour, ASettingsFileThatCannotBeReadIsNeverOverwritten) {
  const std::string bytes = "[Actives]\r\n" + Cp932(Normal) + "\r\nC:\\Keep\\Me.dpr\r\n\r\n";
  WriteIni(bytes);
  // Another program holds the file open for itself alone.
  HANDLE lock = CreateFileW(ini.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  {
    TErrorBoxUser user;
    Open();
    user.Join();
    EXPECT_NE(user.text.find(ini), std::wstring::npos) << testing::PrintToString(user.text);
  }
  // The run works on the defaults: the normal start, and a version by the usual rule.
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), Items{Normal});
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 0);
  EXPECT_EQ(Quorvane->IDEVersion->Text(), L"5.0");
  EXPECT_EQ(IdeAppPath, L"C:\\Borland\\Delphi5\\Bin\\delphi32.exe");
  CloseHandle(lock);
  {
    // The close writes nothing, and says that this run's changes are not kept.
    TErrorBoxUser user;
    Close();
    user.Join();
    EXPECT_NE(user.text.find(ini), std::wstring::npos) << testing::PrintToString(user.text);
    EXPECT_NE(user.text.find(L"保存されません"), std::wstring::npos) << testing::PrintToString(user.text);
  }
  EXPECT_EQ(ReadIni(), bytes);
}
} // namespace

namespace {
// The drop lands in sight: the last file added is selected and scrolled to, and the buttons
// follow the new selection.
TEST_F(Behaviour, FilesDroppedOnTheProjectsInProgressAreAppendedInOrderFoldersLeftOutTheLastInSight) {
  Items before{Normal};
  for (int i = 1; i <= 30; ++i) before.push_back(L"C:\\Work\\P" + std::to_wstring(i) + L".dpr");
  WriteActives(before, 1);
  Open();
  TListBox* list = Quorvane->ActiveProjects;
  ASSERT_EQ(list->TopIndex(), 0);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"qv drop folder";
  CreateDirectoryW(folder.c_str(), nullptr);
  // Any file, as the dialog's "all files" pair allows, found or not.
  SendMessageW(list->Handle(), WM_DROPFILES, WPARAM(ShellDrop({L"C:\\Drop\\Zed.dpr", folder, L"C:\\Drop\\a.txt"})), 0);
  RemoveDirectoryW(folder.c_str());
  Items after = before;
  after.insert(after.end(), {L"C:\\Drop\\Zed.dpr", L"C:\\Drop\\a.txt"});
  EXPECT_EQ(list->Items(), after);
  EXPECT_EQ(list->ItemIndex(), 32);
  RECT client, row = list->ItemRect(32);
  GetClientRect(list->Handle(), &client);
  EXPECT_TRUE(row.top >= 0 && row.bottom <= client.bottom) << "the last file added is out of sight";
  EXPECT_TRUE(Quorvane->Delete->Enabled());
  Close();
  EXPECT_NE(ReadIni().find("C:\\Drop\\Zed.dpr\r\nC:\\Drop\\a.txt\r\n"), std::string::npos);
}

// The context menu a real right-click opens, as a user reads it: its items, "(off)" after a
// disabled one. Closed with Esc.
std::vector<std::wstring> MenuOfRightClick(TListBox* list, POINT client) {
  std::vector<std::wstring> items;
  TDialogUser user(L"#32768", [&items](HWND menu) {
    const HMENU m = HMENU(SendMessageW(menu, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
      wchar_t text[128] = {};
      GetMenuStringW(m, UINT(i), text, 128, MF_BYPOSITION);
      if (!*text) continue;
      items.push_back(std::wstring(text) + ((GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_GRAYED) ? L" (off)" : L""));
    }
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ClientToScreen(list->Handle(), &client);
  Xdotool(L"key shift mousemove " + std::to_wstring(client.x) + L" " + std::to_wstring(client.y) +
          L" sleep 0.2 click 3");
  PumpUntil([&] { return user.seen.load(); }, 10000);
  user.Join();
  PumpFor(300);
  return items;
}

// A right-click on a row offers what concerns that row; on the empty part below the rows only
// what concerns the whole list, and the selection stays.
TEST_F(Behaviour, RightClickOnTheEmptyPartOffersOnlyWhatConcernsTheWholeList) {
  WriteActives({Normal, L"C:\\Work\\One\\One.dpr", L"C:\\Work\\Two\\Two.dpr"}, 1);
  Open();
  Quorvane->SetCaption(L"Quorvane right-click");
  Quorvane->Show();
  ASSERT_TRUE(FocusWindow(L"Quorvane right-click", Quorvane->Handle()));
  TListBox* list = Quorvane->ActiveProjects;
  const int height = int(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(MenuOfRightClick(list, {60, 2 * height + height / 2}),
            (Items{L"起動(&E)", L"フォルダを開く(&F)", L"パスをコピー(&C)", L"削除(&D)",
                   L"見つからないプロジェクトを削除(&R)"}));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(MenuOfRightClick(list, {60, list->ClientHeight() - 4}),
            (Items{L"追加(&A)...", L"見つからないプロジェクトを削除(&R)"}));
  EXPECT_EQ(list->ItemIndex(), 2);
}

// The removal tests every file again when asked, off the window's thread: the window answers
// meanwhile under the wait pointer and asks nothing yet. Then it names exactly the projects
// whose files are gone by then, and a Yes removes those.
TEST_F(Behaviour, RemovingMissingProjectsTestsEveryFileAgainThenNamesWhatIsGone) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"qv removal\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring stays = folder + L"Stays.dpr", goes = folder + L"Goes.dpr", back = folder + L"Back.dpr",
                     gone = folder + L"Gone.dpr";
  for (const auto& f : {stays, goes})
    CloseHandle(CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  WriteActives({Normal, stays, goes, back, gone}, 1);
  Open();
  ASSERT_TRUE(PumpUntil([] { return !Quorvane->ProjectMarks().Pending(); }));
  ASSERT_TRUE(Quorvane->ProjectMarks().Missing(back));
  ASSERT_FALSE(Quorvane->ProjectMarks().Missing(goes));

  static std::atomic<bool> release{false};
  release = false;
  Quorvane->ProjectMarks().Exists = [](const std::wstring& path) {
    while (!release) Sleep(5);
    return FileExists(path);
  };
  Quorvane->ProjectMarks().RemoveMissing();
  PumpFor(500);
  EXPECT_TRUE(Quorvane->ProjectMarks().Removing());
  EXPECT_EQ(PointerOver(Quorvane->ActiveProjects->Handle()), LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(WaitForWindow(L"TMessageForm", 0), nullptr) << "asked before the files were tested";
  UserSelects(Quorvane->ActiveProjects, 2);
  EXPECT_TRUE(Quorvane->Delete->Enabled()) << "the window did not answer meanwhile";
  // The disk changes before the tests are done: one file comes back, another goes.
  CloseHandle(CreateFileW(back.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DeleteFileW(goes.c_str());
  std::wstring asked;
  std::thread yes = Answer(nullptr, asked);
  release = true;
  EXPECT_TRUE(PumpUntil([] { return !Quorvane->ProjectMarks().Removing(); }, 10000));
  yes.join();
  for (const auto& f : {stays, back}) DeleteFileW(f.c_str());
  RemoveDirectoryW(folder.c_str());
  EXPECT_NE(asked.find(L"2 件"), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_NE(asked.find(goes), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_NE(asked.find(gone), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_EQ(asked.find(back), std::wstring::npos) << testing::PrintToString(asked);
  EXPECT_EQ(Quorvane->ActiveProjects->Items(), (Items{Normal, stays, back}));
  // The selected entry went with them: the normal start is selected, and the buttons follow.
  EXPECT_EQ(Quorvane->ActiveProjects->ItemIndex(), 0);
  EXPECT_FALSE(Quorvane->Delete->Enabled());
}

// Where the button is disabled its key does nothing, and the list does not take the arrow
// for a move of its selection either.
TEST_F(Behaviour, KeysOfDisabledButtonsDoNothing) {
  WriteActives({Normal, L"C:\\A.dpr"}, 1);
  Open();
  TListBox* list = Quorvane->ActiveProjects;
  ASSERT_FALSE(Quorvane->Up->Enabled());
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(list->Handle(), WM_KEYDOWN, VK_UP, 1);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->Items(), (Items{Normal, L"C:\\A.dpr"}));
}
} // namespace
