// The yes/no questions, answered the way a user answers them: another thread finds the
// dialog window, reads what it shows and presses a key or a button while the question waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "Application.h"
#include "stdDialogs.h"

namespace {
struct TSeen {
  std::wstring Caption, YesText, NoText, Default, Focus;
  bool Found = false;
};

std::wstring TextOf(HWND w) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 256);
  return buf;
}

enum class TAnswer { Enter, Escape, ClickYes, ClickNo, CloseBox };

// Waits for the dialog, notes what it shows, then answers it.
std::thread Answer(TAnswer answer, TSeen& seen) {
  return std::thread([answer, &seen] {
    HWND dlg = nullptr;
    for (int i = 0; i < 500 && !(dlg && IsWindowVisible(dlg)); ++i) {
      dlg = FindWindowW(L"TMessageForm", nullptr);
      Sleep(10);
    }
    if (!dlg) return;
    // Answer once the dialog waits for the user: its focus is set and its loop is running.
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    for (int i = 0; i < 500 && !(gui.hwndFocus && GetParent(gui.hwndFocus) == dlg); ++i) {
      Sleep(10);
      GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gui);
    }
    Sleep(100);
    seen.Found = true;
    seen.Caption = TextOf(dlg);
    HWND yes = nullptr, no = nullptr;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      const std::wstring t = TextOf(c);
      if (t == L"はい(&Y)") yes = c;
      if (t == L"いいえ(&N)") no = c;
    }
    if (yes) seen.YesText = TextOf(yes);
    if (no) seen.NoText = TextOf(no);
    for (HWND b : {yes, no})
      if (b && (GetWindowLongW(b, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) seen.Default = TextOf(b);
    seen.Focus = TextOf(gui.hwndFocus);
    switch (answer) {
    case TAnswer::Enter:
    case TAnswer::Escape: {
      const WPARAM vk = answer == TAnswer::Enter ? VK_RETURN : VK_ESCAPE;
      PostMessageW(gui.hwndFocus, WM_KEYDOWN, vk, 1);
      PostMessageW(gui.hwndFocus, WM_KEYUP, vk, 0xC0000001);
      break;
    }
    case TAnswer::ClickYes:
      PostMessageW(yes, BM_CLICK, 0, 0);
      break;
    case TAnswer::ClickNo:
      PostMessageW(no, BM_CLICK, 0, 0);
      break;
    case TAnswer::CloseBox:
      PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    }
  });
}

struct TCase {
  bool defaultNo;
  TAnswer answer;
  bool expected;
};

class Question : public testing::TestWithParam<TCase> {};

TEST_P(Question, AnswersAsTheUserChose) {
  const TCase c = GetParam();
  TSeen seen;
  std::thread user = Answer(c.answer, seen);
  const bool result = c.defaultNo ? AskYesNoDefaultNo(L"りれきをすべて削除しますか？", mtConfirmation, 0)
                                  : AskYesNo(L"削除しますか？", mtConfirmation, 0);
  user.join();
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(seen.Caption, L"確認");
  EXPECT_EQ(seen.YesText, L"はい(&Y)");
  EXPECT_EQ(seen.NoText, L"いいえ(&N)");
  // The default button is the one that holds the focus when the dialog opens.
  EXPECT_EQ(seen.Default, c.defaultNo ? L"いいえ(&N)" : L"はい(&Y)");
  EXPECT_EQ(seen.Focus, seen.Default);
}

INSTANTIATE_TEST_SUITE_P(Answers, Question,
                         testing::Values(TCase{false, TAnswer::Enter, true}, TCase{true, TAnswer::Enter, false},
                                         TCase{false, TAnswer::Escape, false}, TCase{true, TAnswer::Escape, false},
                                         TCase{false, TAnswer::ClickYes, true}, TCase{true, TAnswer::ClickYes, true},
                                         TCase{false, TAnswer::ClickNo, false}, TCase{false, TAnswer::CloseBox, false},
                                         TCase{true, TAnswer::CloseBox, false}));

TEST(MessageDialog, CaptionAndIconFollowTheType) {
  Application().Title = L"Quorvane";
  const std::pair<TMsgDlgType, const wchar_t*> types[] = {{mtWarning, L"警告"},
                                                          {mtError, L"エラー"},
                                                          {mtInformation, L"情報"},
                                                          {mtConfirmation, L"確認"},
                                                          {mtCustom, L"Quorvane"}};
  for (auto [type, caption] : types) {
    auto dialog = CreateMessageDialog(L"text", type, mbYes | mbNo);
    EXPECT_EQ(dialog->Caption(), caption);
    EXPECT_EQ(dialog->FindChild(L"Image") != nullptr, type != mtCustom);
    ASSERT_NE(dialog->FindChild(L"Yes"), nullptr);
    ASSERT_NE(dialog->FindChild(L"No"), nullptr);
    // Centred on the screen once shown.
    dialog->Show();
    RECT r;
    GetWindowRect(dialog->Handle(), &r);
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    dialog->Destroying();
  }
}

// The second question is released, not destroyed, before it returns: it goes when the
// application next handles its messages.
TEST(MessageDialog, DefaultNoDialogGoesAtTheNextMessages) {
  TSeen seen;
  std::thread user = Answer(TAnswer::ClickNo, seen);
  EXPECT_FALSE(AskYesNoDefaultNo(L"q", mtWarning, 0));
  user.join();
  EXPECT_NE(FindWindowW(L"TMessageForm", nullptr), nullptr);
  Application().ProcessMessages();
  EXPECT_EQ(FindWindowW(L"TMessageForm", nullptr), nullptr);
}
} // namespace
