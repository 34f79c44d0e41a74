// A failure that escapes an event handler is shown in the error box captioned with the
// application's title, and the window carries on.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "Application.h"
#include "Errors.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowTesting.h"

namespace {
class TTestForm : public TForm {
public:
  const wchar_t* ClassName() const override { return L"TErrorTestForm"; }
};

TEST(Application, ErrorFromAHandlerIsShownAndTheWindowCarriesOn) {
  Application().Title = L"Quorvane";
  TTestForm form;
  form.DesignClientWidth = 200;
  form.DesignClientHeight = 100;
  form.Create();
  auto* button = form.Add<TButton>(L"&Go");
  button->SetDesignBounds(10, 10, 75, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    ++clicks;
    throw EListError(L"リストのインデックスが範囲を超えています (1)");
  };
  form.Show();
  std::wstring caption, text;
  std::thread user([&] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && !box; ++i, Sleep(10)) box = FindWindowW(L"#32770", L"Quorvane");
    if (!box) return;
    wchar_t buf[256] = {};
    GetWindowTextW(box, buf, 256);
    caption = buf;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      GetWindowTextW(c, buf, 256);
      if (std::wstring(buf).find(L"リスト") != std::wstring::npos) text = buf;
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1 && !caption.empty(); }));
  user.join();
  EXPECT_EQ(caption, L"Quorvane");
  EXPECT_EQ(text, L"リストのインデックスが範囲を超えています (1)");
  // Still alive and answering.
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  std::thread again([] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && !box; ++i, Sleep(10)) box = FindWindowW(L"#32770", L"Quorvane");
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(PumpUntil([&] { return clicks == 2; }));
  again.join();
  EXPECT_TRUE(IsWindow(form.Handle()));
}
} // namespace
