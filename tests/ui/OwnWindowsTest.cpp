// Only the windows we made are taken for our controls. Other windows on our thread, like
// an input method's, keep values of their own in their user data; the application's loop
// and our forms meet them all the same.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Application.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowTesting.h"

namespace {
// What a foreign window keeps behind the pointer in its user data.
struct TForeignState {
  int messages = 0;
  std::wstring typed;
};

LRESULT CALLBACK ForeignProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(wnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  if (auto* state = reinterpret_cast<TForeignState*>(GetWindowLongPtrW(wnd, GWLP_USERDATA))) {
    if (msg == WM_APP) ++state->messages;
    if (msg == WM_CHAR) state->typed += wchar_t(wp);
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

class TTestForm : public TForm {
public:
  const wchar_t* ClassName() const override { return L"TOwnWindowsTestForm"; }
};

TEST(OwnWindows, AForeignWindowWithAPointerInItsUserDataIsNeverTakenForOurs) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ForeignProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ForeignTextService";
  RegisterClassW(&wc);
  TForeignState state;
  HWND foreign = CreateWindowExW(0, wc.lpszClassName, L"Foreign text service", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                 50, 50, 200, 80, nullptr, nullptr, wc.hInstance, &state);
  ASSERT_NE(foreign, nullptr);

  TTestForm form;
  form.DesignCaption = L"Own windows";
  form.DesignClientWidth = 200;
  form.DesignClientHeight = 60;
  form.Create();
  auto* ours = form.Add<TButton>(L"Ours");
  ours->SetDesignBounds(8, 8, 75, 25);
  ours->Default = true;
  int oursPressed = 0;
  ours->OnClick = [&](TObject*) { ++oursPressed; };
  // A child another component put on our form, telling its parent of its clicks.
  HWND child = CreateWindowExW(0, L"BUTTON", L"Theirs", WS_CHILD | WS_VISIBLE, 100, 8, 75, 25, form.Handle(), nullptr,
                               wc.hInstance, nullptr);
  SetWindowLongPtrW(child, GWLP_USERDATA, LONG_PTR(&state));
  form.Show();

  // Messages through the application's loop, which looks at every message's window.
  PostMessageW(foreign, WM_APP, 0, 0);
  PostMessageW(child, BM_CLICK, 0, 0);
  PostMessageW(ours->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return state.messages == 1 && oursPressed == 1; }));

  // Key strokes: the form's keyboard handling meets the foreign window as the focused one.
  // Without a window manager the X focus alone activates no window under Wine.
  SetForegroundWindow(foreign);
  ASSERT_TRUE(FocusWindow(L"Foreign text service", foreign));
  ASSERT_TRUE(SendKeys(L"a b Return c"));
  EXPECT_TRUE(PumpUntil([&] { return state.typed == L"ab\rc"; }));
  EXPECT_EQ(oursPressed, 1);

  // And as the focused child of our form: Enter there still presses the form's default button.
  SetForegroundWindow(form.Handle());
  ASSERT_TRUE(FocusWindow(L"Own windows", form.Handle()));
  SetFocus(child);
  ASSERT_TRUE(SendKeys(L"Return"));
  EXPECT_TRUE(PumpUntil([&] { return oursPressed == 2; }));
  DestroyWindow(foreign);
}
} // namespace
