// A failure that leaves an event handler is shown in the error box captioned with the
// application's title, and the program carries on: whether the handler was reached by a
// click, a key stroke, inside a modal loop, from a form's own events or from the pump that
// runs while the process runner waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Application.h"
#include "Errors.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowTesting.h"
#include "stdFiles.h"

namespace {
const wchar_t* const Title = L"Quorvane";

class TTestForm : public TForm {
public:
  explicit TTestForm(const std::wstring& caption) {
    static int made = 0;
    // A caption of its own, so that key strokes never go to the window of a test before.
    DesignCaption = caption + L" " + std::to_wstring(++made);
    DesignClientWidth = 300;
    DesignClientHeight = 100;
  }
  const wchar_t* ClassName() const override { return L"TErrorTestForm"; }
};

// A form with a list to hold the focus and the three buttons the keyboard reaches without
// focusing them: the default button (Enter), the cancel button (Esc) and one by accelerator.
struct TKeyForm {
  TTestForm form{L"Errors at the keyboard"};
  TListBox* list = nullptr;
  TButton *ok = nullptr, *cancel = nullptr, *go = nullptr;
  TKeyForm() {
    form.Create();
    list = form.Add<TListBox>(16);
    list->SetDesignBounds(8, 8, 100, 80);
    list->TabOrder = 0;
    int left = 116, order = 1;
    for (TButton** b : {&ok, &cancel, &go}) {
      *b = form.Add<TButton>(b == &go ? L"&Go" : b == &ok ? L"OK" : L"Cancel");
      (*b)->SetDesignBounds(left, 60, 56, 25);
      (*b)->TabOrder = order++;
      left += 60;
    }
    ok->Default = true;
    cancel->Cancel = true;
    form.ActiveControl = list;
  }
};

// Presses counts every press of the button; the first one fails.
void FailFirst(TButton* button, int& presses, const std::wstring& message) {
  button->OnClick = [&presses, message](TObject*) {
    if (++presses == 1) throw EListError(message);
  };
}

// What the first press throws, and what the box then says. Something that is no exception of
// ours or the library's must not unwind through the system's code either.
struct TThrown {
  const char* name;
  void (*raise)();
  const wchar_t* shown;
};

class ClickedButton : public testing::TestWithParam<TThrown> {};

TEST_P(ClickedButton, ShowsTheErrorAndTheWindowCarriesOn) {
  Application().Title = Title;
  TKeyForm f;
  int presses = 0;
  f.go->OnClick = [&presses](TObject*) {
    if (++presses == 1) GetParam().raise();
  };
  f.form.Show();
  std::wstring seen;
  std::thread user([&] { seen = CloseErrorBox(Title); });
  PostMessageW(f.go->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return presses == 1; }, 15000));
  user.join();
  EXPECT_EQ(seen, GetParam().shown);
  PostMessageW(f.go->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return presses == 2; }));
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, ClickedButton,
    testing::Values(TThrown{"OurError", [] { throw EListError(L"リストのインデックスが範囲を超えています (1)"); },
                            L"リストのインデックスが範囲を超えています (1)"},
                    TThrown{"Anything", [] { throw 42; }, L"予期しないエラーが発生しました。"}),
    [](const testing::TestParamInfo<TThrown>& info) { return std::string(info.param.name); });

struct TKeyCase {
  const wchar_t* keys;
  TButton* TKeyForm::*button;
};

class KeyStroke : public testing::TestWithParam<TKeyCase> {};

// The keyboard goes through the form's keyboard handling to the button, not through the
// button's window procedure.
TEST_P(KeyStroke, ReachesAFailingHandlerWhoseErrorIsShownAndTheWindowCarriesOn) {
  Application().Title = Title;
  TKeyForm f;
  TButton* target = f.*GetParam().button;
  int presses = 0;
  FailFirst(target, presses, L"キーで押したボタンのエラー");
  f.form.Show();
  ASSERT_TRUE(FocusWindow(f.form.Caption(), f.form.Handle()));
  ASSERT_TRUE(SendKeys(GetParam().keys));
  std::wstring seen;
  std::thread user([&] { seen = CloseErrorBox(Title); });
  EXPECT_TRUE(PumpUntil([&] { return presses == 1; }, 15000));
  user.join();
  EXPECT_EQ(seen, L"キーで押したボタンのエラー");
  // The same key again, once the box has given the focus back.
  ASSERT_TRUE(FocusWindow(f.form.Caption(), f.form.Handle()));
  ASSERT_TRUE(SendKeys(GetParam().keys));
  EXPECT_TRUE(PumpUntil([&] { return presses == 2; }));
  EXPECT_TRUE(f.list->Focused());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyStroke,
                         testing::Values(TKeyCase{L"Return", &TKeyForm::ok}, TKeyCase{L"Escape", &TKeyForm::cancel},
                                         TKeyCase{L"alt+g", &TKeyForm::go}));

TEST(ErrorsInHandlers, InAModalLoopTheDialogStaysOpenForTheNextKey) {
  Application().Title = Title;
  TKeyForm f;
  f.cancel->ModalResult = IDCANCEL;
  int presses = 0;
  FailFirst(f.ok, presses, L"ダイアログのエラー");
  std::wstring seen;
  std::atomic<bool> focused{false}, secondFocus{false};
  std::thread user([&] {
    HWND dialog = f.form.Handle();
    focused = FocusWindow(f.form.Caption(), dialog) && SendKeys(L"Return");
    seen = CloseErrorBox(Title);
    secondFocus = FocusWindow(f.form.Caption(), dialog) && SendKeys(L"Escape");
  });
  const int result = f.form.ShowModal();
  user.join();
  EXPECT_TRUE(focused);
  EXPECT_TRUE(secondFocus);
  EXPECT_EQ(seen, L"ダイアログのエラー");
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(result, IDCANCEL);
}

// OnShow's failure in particular must not keep the form hidden: a splash window relies on it.
TEST(ErrorsInHandlers, FormEventsShowTheirErrorsAndTheFormCarriesOn) {
  Application().Title = Title;
  TTestForm form(L"Errors in form events");
  form.OnCreate = [](TObject*) { throw EListError(L"OnCreate のエラー"); };
  form.OnShow = [](TObject*) { throw EFileError(L"OnShow のエラー"); };
  form.OnDestroy = [](TObject*) { throw ERegistryException(L"OnDestroy のエラー"); };
  std::vector<std::wstring> seen;
  std::thread user([&] {
    for (std::wstring text; seen.size() < 3 && !(text = CloseErrorBox(Title)).empty();) seen.push_back(text);
  });
  form.Create();
  const bool created = IsWindow(form.Handle());
  form.Show();
  const bool shown = IsWindowVisible(form.Handle());
  form.Destroying();
  user.join();
  EXPECT_TRUE(created);
  EXPECT_TRUE(shown);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"OnCreate のエラー", L"OnShow のエラー", L"OnDestroy のエラー"}));
}

// The runner's poll is a plain function: what it sees of the test lives here.
struct TWaitLog {
  std::atomic<bool> boxClosed{false};
  int cyclesAfterBox = 0;
  int pressesInWait = 0;
  bool waiting = false;
  const int* presses = nullptr;
  DWORD processId = 0;
} Wait;

void Poll(const std::wstring&, std::uint32_t elapsed, const PROCESS_INFORMATION& info, bool& stop) {
  Wait.processId = info.dwProcessId;
  if (Wait.boxClosed) ++Wait.cyclesAfterBox;
  // The program lives a minute; the wait ends once both key strokes were handled in it.
  stop = *Wait.presses == 2 || elapsed > 40000;
}

TEST(ErrorsInHandlers, DuringARunnerWaitAreShownAndTheWaitGoesOn) {
  Application().Title = Title;
  Application().Initialize(); // the runner's pump hands messages to the forms' keyboard handling
  TKeyForm f;
  int presses = 0;
  f.ok->OnClick = [&](TObject*) {
    if (Wait.waiting) ++Wait.pressesInWait;
    if (++presses == 1) throw EListError(L"待機中のエラー");
  };
  f.form.Show();
  ASSERT_TRUE(FocusWindow(f.form.Caption(), f.form.Handle()));
  Wait.presses = &presses;
  wchar_t self[MAX_PATH];
  const std::wstring exe(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
  const std::wstring sleeper = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"..\\win32\\Sleeper.exe";
  SetEnvironmentVariableW(L"QV_SLEEPER_LIFETIME", L"60000");
  ASSERT_TRUE(SendKeys(L"Return")); // arrives while the runner waits
  std::wstring seen;
  std::atomic<bool> typedAgain{false};
  std::thread user([&] {
    seen = CloseErrorBox(Title);
    Wait.boxClosed = true;
    typedAgain = FocusWindow(f.form.Caption(), f.form.Handle()) && SendKeys(L"Return");
  });
  Wait.waiting = true;
  const bool started = SpawnAndWait(sleeper, L"", SW_SHOWNORMAL, wmPoll, Poll);
  Wait.waiting = false;
  user.join();
  if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, Wait.processId)) {
    TerminateProcess(p, 0);
    CloseHandle(p);
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(seen, L"待機中のエラー");
  EXPECT_TRUE(typedAgain);
  EXPECT_EQ(Wait.pressesInWait, 2);
  EXPECT_GE(Wait.cyclesAfterBox, 1);
}
} // namespace
