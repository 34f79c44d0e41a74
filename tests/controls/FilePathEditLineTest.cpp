// The path box keeps one line, whatever comes in: a paste takes the clipboard's text up to
// its first line break, by Ctrl+V, by the edit's own menu or by message, and the text set by
// a program is cut there too.
#include <windows.h>

#include <cstring>

#include "PathEditFixture.h"

namespace {
// Replaces the clipboard's content with text. A null text leaves the clipboard emptied, which
// gives the case where a paste has nothing to take.
void SetClipboard(HWND owner, const wchar_t* text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  if (text) {
    // The terminating null is counted, since CF_UNICODETEXT is read up to it.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(mem), text, bytes);
    GlobalUnlock(mem);
    // Once SetClipboardData succeeds, the system owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, mem);
  }
  CloseClipboard();
}

// Chooses the item with the command id in the popup menu that shows.
void ChooseMenuItem(HWND menu, UINT id) {
  HMENU h = HMENU(SendMessageW(menu, MN_GETHMENU, 0, 0));
  for (int i = 0, n = GetMenuItemCount(h); i < n; ++i) {
    if (GetMenuItemID(h, i) != id) continue;
    RECT item{};
    // For a popup menu the rectangle comes in screen coordinates, so its centre can be clicked
    // without conversion.
    GetMenuItemRect(nullptr, h, UINT(i), &item);
    ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  }
}

enum class TPasteBy { CtrlV, Menu, Message };

struct PasteCase {
  const char* name;
  TPasteBy by;
  int selStart, selEnd; // -1: to the end
  const wchar_t* clipboard;
  const wchar_t* expected;
};

// The first seven characters are "C:\snd\", so a selection from 7 to the end covers just
// "chime.wav".
const wchar_t* const Old = L"C:\\snd\\chime.wav";

TEST_F(PathEdit, PasteTakesTheClipboardUpToItsFirstLineBreak) {
  const PasteCase cases[] = {
      {"Ctrl+V over the whole text", TPasteBy::CtrlV, 0, -1, L"C:\\snd\\other.wav\r\n", L"C:\\snd\\other.wav"},
      {"the menu's Paste over the whole text", TPasteBy::Menu, 0, -1, L"C:\\snd\\other.wav\r\n", L"C:\\snd\\other.wav"},
      {"the menu's Paste over the file name", TPasteBy::Menu, 7, -1, L"other.wav\r\nC:\\second\\line.wav\r\n",
       L"C:\\snd\\other.wav"},
      {"a message, line feeds only", TPasteBy::Message, 0, -1, L"D:\\a.wav\nD:\\b.wav", L"D:\\a.wav"},
      {"a message at the end, a line break first", TPasteBy::Message, -1, -1, L"\r\nD:\\b.wav", Old},
      {"no text on the clipboard", TPasteBy::Message, 0, -1, nullptr, Old},
  };
  ASSERT_TRUE(FocusForm());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetClipboard(form->Handle(), c.clipboard);
    edit->SetText(Old);
    // Cleared after SetText, so that a set flag at the end of the case can come from the paste
    // alone.
    edit->SetModified(false);
    edit->SetFocus();
    SendMessageW(edit->Handle(), EM_SETSEL, WPARAM(c.selStart), LPARAM(c.selEnd));
    switch (c.by) {
    case TPasteBy::CtrlV:
      ASSERT_TRUE(SendKeys(L"ctrl+v"));
      break;
    case TPasteBy::Menu: {
      // Set up before the click, because the menu runs a modal loop on this thread while it shows.
      // The edit's menu uses message numbers as command ids, hence WM_PASTE.
      TDialogUser user(L"#32768", [](HWND menu) { ChooseMenuItem(menu, WM_PASTE); });
      ASSERT_TRUE(ClickAt(ScreenCentre(edit), L"click 3"));
      // Waits for a text other than Old, so a Menu case must expect a change.
      ASSERT_TRUE(PumpUntil([&] { return user.seen && edit->Text() != Old; }, 10000));
      user.Join();
      break;
    }
    case TPasteBy::Message:
      SendMessageW(edit->Handle(), WM_PASTE, 0, 0);
      break;
    }
    // A case that expects Old back must also leave the modified flag clear. It gets no wait, which
    // suits Message: SendMessage returns after the paste has been handled.
    const bool changes = std::wstring(c.expected) != Old;
    if (changes) {
      EXPECT_TRUE(PumpUntil([&] { return edit->Text() == c.expected; }));
    }
    EXPECT_EQ(edit->Text(), c.expected);
    EXPECT_EQ(edit->Modified(), changes) << "a paste is an edit like typing";
  }
}

TEST_F(PathEdit, TextSetByAProgramIsCutAtItsFirstLineBreak) {
  edit->SetText(L"C:\\snd\\a.wav\r\nC:\\snd\\b.wav");
  EXPECT_EQ(edit->Text(), L"C:\\snd\\a.wav");
  SetWindowTextW(edit->Handle(), L"C:\\snd\\c.wav\n");
  EXPECT_EQ(edit->Text(), L"C:\\snd\\c.wav");
  // Selects "c.wav" behind "C:\snd\". The replacement "d.wav\rmore" is cut at the lone carriage
  // return, which leaves "C:\snd\d.wav".
  SendMessageW(edit->Handle(), EM_SETSEL, 7, -1);
  SendMessageW(edit->Handle(), EM_REPLACESEL, TRUE, LPARAM(L"d.wav\rmore"));
  EXPECT_EQ(edit->Text(), L"C:\\snd\\d.wav");
  EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}
} // namespace
