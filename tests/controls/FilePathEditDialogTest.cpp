// The reference with the system's dialogs, answered the way a user would: the file-open
// dialog, the shell's folder browser and the directory dialog that creates folders.
#include <windows.h>
#include <commctrl.h>

#include "Dialogs.h"
#include "PathEditFixture.h"

namespace {
// Types a name into the file-open dialog and presses Open; remembers where it started
// and which type the filter shows.
struct TOpenAnswer {
  std::wstring typed; // empty: Cancel
  std::wstring startFolder, types;
  void operator()(HWND d) {
    startFolder = WindowText(GetDlgItem(d, 0x471)); // "Look in"
    types = WindowText(GetDlgItem(d, 0x470));       // "Files of type"
    if (typed.empty()) return Press(d, IDCANCEL);
    HWND name = GetDlgItem(d, 0x47c);
    if (HWND inner = FindWindowExW(name, nullptr, L"ComboBox", nullptr)) name = inner;
    if (HWND edit = FindWindowExW(name, nullptr, L"Edit", nullptr)) name = edit;
    SendMessageW(name, WM_SETTEXT, 0, LPARAM(typed.c_str()));
    Press(d, IDOK);
  }
};

struct OpenCase {
  const char* name;
  int text; // 0: the file in Sub, 1: the folder Other, 2: a missing path, 3: empty
  bool autoInitDir;
  const wchar_t* typed;    // nullptr: the user cancels
  const wchar_t* expected; // the folder of the chosen file: "Sub", "Other"; nullptr: cancelled
};

TEST_F(PathEdit, FileOpenDialogStartsWhereTheTextPointsAndRestoresTheCurrentDirectory) {
  edit->SetReferType(rtShowOpen);
  edit->Filter = L"サウンドファイル(*.wav)|*.wav|すべて|*.*";
  const OpenCase cases[] = {
      {"existing file: its folder", 0, true, L"new.wav", L"Sub"},
      {"existing folder: itself", 1, true, L"typed.wav", L"Other"},
      {"missing path: no folder", 2, true, nullptr, nullptr},
      {"empty text: no folder", 3, true, nullptr, nullptr},
      {"InitDir kept without AutoInitDir", 3, false, L"kept.wav", L"Other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring texts[] = {file, other, dir + L"\\nothing\\here.wav", L""};
    edit->SetText(texts[c.text]);
    edit->SetModified(false);
    edit->AutoInitDir = c.autoInitDir;
    edit->InitDir = other;
    SetCurrentDirectoryW(dir.c_str());
    TOpenAnswer answer;
    answer.typed = c.typed ? c.typed : L"";
    {
      TDialogUser user(L"#32770", std::ref(answer));
      edit->ReferButton()->Click();
    }
    EXPECT_EQ(answer.types, L"サウンドファイル(*.wav)");
    if (c.autoInitDir) {
      EXPECT_EQ(edit->InitDir, c.text == 0 ? sub : c.text == 1 ? other : L"");
    }
    if (c.expected) {
      EXPECT_EQ(answer.startFolder, c.expected);
      EXPECT_EQ(edit->Text(), dir + L"\\" + c.expected + L"\\" + c.typed);
      EXPECT_TRUE(edit->Modified());
    } else {
      EXPECT_EQ(edit->Text(), texts[c.text]);
      EXPECT_FALSE(edit->Modified());
    }
    // The dialog moves the current directory to the folder it shows; it comes back.
    if (c.autoInitDir) {
      EXPECT_EQ(GetCurrentDir(), dir);
    }
  }
}

TEST_F(PathEdit, FileOpenDialogWithoutFilterOffersAllFiles) {
  edit->SetReferType(rtShowOpen);
  TOpenAnswer answer;
  {
    TDialogUser user(L"#32770", std::ref(answer));
    edit->ReferButton()->Click();
  }
  EXPECT_EQ(answer.types, L"すべてのファイル (*.*)");
}

// The tree item of the folder browser whose text contains part, above the selection.
HTREEITEM AncestorWith(HWND tree, const std::wstring& part) {
  for (auto item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); item;
       item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(item)))) {
    wchar_t text[260] = L"";
    TVITEMW it{};
    it.mask = TVIF_TEXT;
    it.hItem = item;
    it.pszText = text;
    it.cchTextMax = 260;
    SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(&it));
    if (std::wstring(text).find(part) != std::wstring::npos) return item;
  }
  return nullptr;
}

TEST_F(PathEdit, FolderBrowserStartsAtTheFolderAndGivesPathsWithoutTrailingDelimiter) {
  edit->SetReferType(rtShowDirectory);
  for (bool root : {false, true}) {
    SCOPED_TRACE(root ? "the drive's root" : "the preselected folder");
    edit->SetText(sub);
    edit->SetModified(false);
    std::wstring caption;
    TDialogUser user(L"#32770", [&](HWND d) {
      for (HWND c = nullptr; (c = FindWindowExW(d, c, L"Static", nullptr));)
        if (!WindowText(c).empty()) caption = WindowText(c);
      if (root) {
        HWND tree = FindWindowExW(d, nullptr, L"SysTreeView32", nullptr);
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(AncestorWith(tree, L"(C:)")));
        Sleep(200);
      }
      Press(d, IDOK);
    });
    edit->ReferButton()->Click();
    user.Join();
    EXPECT_EQ(caption, L"フォルダを選択してください。");
    EXPECT_EQ(edit->Text(), root ? L"C:" : sub);
    EXPECT_TRUE(edit->Modified());
  }
}

TEST_F(PathEdit, DirectoryDialogAsksAndCreatesAMissingFolderWithItsParents) {
  edit->SetReferType(rtSelectDirectory);
  edit->SetText(other);
  const std::wstring wanted = other + L"\\new\\deeper";
  std::wstring shownAtStart, question;
  bool openAfterNo = false, helpShown = true;
  TDialogUser user(L"TSelectDirDlg", [&](HWND d) {
    HWND name = FindWindowExW(d, nullptr, L"Edit", nullptr);
    shownAtStart = WindowText(name);
    HWND help = FindWindowExW(d, nullptr, L"Button", L"ヘルプ(&H)");
    helpShown = help && IsWindowVisible(help);
    SendMessageW(name, WM_SETTEXT, 0, LPARAM(wanted.c_str()));
    HWND ok = FindWindowExW(d, nullptr, L"Button", L"OK");
    for (int answer : {IDNO, IDYES}) {
      PostMessageW(ok, BM_CLICK, 0, 0);
      HWND box = WaitForWindow(L"#32770");
      if (!box) return;
      for (HWND c = nullptr; (c = FindWindowExW(box, c, L"Static", nullptr));)
        if (!WindowText(c).empty()) question = WindowText(c);
      Press(box, answer);
      while (IsWindow(box) && IsWindowVisible(box)) Sleep(20);
      Sleep(200);
      if (answer == IDNO) openAfterNo = IsWindowVisible(d);
    }
  });
  edit->ReferButton()->Click();
  user.Join();
  EXPECT_EQ(shownAtStart, other);
  EXPECT_FALSE(helpShown);
  EXPECT_EQ(question, L"指定されたディレクトリが存在しません。作成しますか？");
  EXPECT_TRUE(openAfterNo);
  EXPECT_TRUE(DirectoryExists(wanted));
  EXPECT_EQ(edit->Text(), wanted);
  EXPECT_TRUE(edit->Modified());
}

TEST_F(PathEdit, DirectoryDialogRootCancelAndKeyboard) {
  edit->SetReferType(rtSelectDirectory);
  edit->SetText(sub);
  edit->SetModified(false);
  {
    TDialogUser user(L"TSelectDirDlg",
                     [](HWND d) { PostMessageW(FindWindowExW(d, nullptr, L"Button", L"キャンセル"), BM_CLICK, 0, 0); });
    edit->ReferButton()->Click();
  }
  EXPECT_EQ(edit->Text(), sub);
  EXPECT_FALSE(edit->Modified());
  {
    TDialogUser user(L"TSelectDirDlg", [](HWND d) {
      SendMessageW(FindWindowExW(d, nullptr, L"Edit", nullptr), WM_SETTEXT, 0, LPARAM(L"C:\\"));
      PostMessageW(FindWindowExW(d, nullptr, L"Button", L"OK"), BM_CLICK, 0, 0);
    });
    edit->ReferButton()->Click();
  }
  EXPECT_EQ(edit->Text(), L"C:");
  EXPECT_TRUE(edit->Modified());
  // At the keyboard: a name relative to the folder shown, Enter for OK, Enter for Yes.
  edit->SetText(sub);
  {
    TDialogUser user(L"TSelectDirDlg", [](HWND d) {
      Xdotool(L"search --sync --onlyvisible --name \"^" + WindowText(d) + L"$\" windowfocus --sync");
      Sleep(300);
      Xdotool(L"key --delay 30 shift ctrl+a BackSpace");
      Sleep(500);
      Xdotool(L"type --delay 30 made");
      Sleep(800);
      Xdotool(L"key --delay 30 shift Return");
      HWND box = WaitForWindow(L"#32770");
      Sleep(300);
      if (box) Xdotool(L"key --delay 30 shift Return");
    });
    edit->ReferButton()->Click();
  }
  EXPECT_EQ(edit->Text(), sub + L"\\made");
  EXPECT_TRUE(DirectoryExists(sub + L"\\made"));
}
} // namespace

namespace {
class ReferenceKey : public PathEdit, public testing::WithParamInterface<const wchar_t*> {};

// As a combo box opens its list: a keyboard user reaches the dialog without the button.
TEST_P(ReferenceKey, OpensTheDialog) {
  edit->SetReferType(rtShowOpen);
  ASSERT_TRUE(FocusForm());
  edit->SetFocus();
  TDialogUser user(L"#32770", [](HWND d) { Press(d, IDCANCEL); });
  ASSERT_TRUE(SendKeys(GetParam()));
  // The dialog runs inside the key's handling, which this pump does.
  EXPECT_TRUE(PumpUntil([&] { return user.seen.load(); }, 10000)) << "no dialog came";
  user.Join();
}

INSTANTIATE_TEST_SUITE_P(Keys, ReferenceKey, testing::Values(L"F4", L"alt+Down"));
} // namespace
