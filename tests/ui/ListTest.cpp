/*
 * Checks that a list box's own strings and the entries the program reads through Items() stay the
 * same, both in ordinary use and when something fails. Ordinary changes are made one after another
 * and compared through ControlTexts, which asks the window directly. The failures are provoked: a
 * replaced window class refuses new strings, and drop and draw handlers throw. RefuseAdd,
 * SystemListProc, DrawFailures and the error box handler outlive a single test, so the tests that
 * change what others depend on put it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Application.h"
#include "Errors.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowTesting.h"
#include "stdVCLCtrl.h"

namespace {
// What the control itself holds, as a screen reader or another program reads it.
std::vector<std::wstring> ControlTexts(const TListBox& list) {
  std::vector<std::wstring> texts;
  for (LRESULT i = 0, n = SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0); i < n; ++i) {
    // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes, hence one more character.
    // The resize then cuts it off again: "e" is read into two characters and kept as one.
    std::wstring text(size_t(SendMessageW(list.Handle(), LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    text.resize(size_t(SendMessageW(list.Handle(), LB_GETTEXT, WPARAM(i), LPARAM(text.data()))));
    texts.push_back(text);
  }
  return texts;
}

class TTestForm : public TForm {
public:
  const wchar_t* ClassName() const override { return L"TTestForm"; }
};

TEST(ListSelectedText, EmptyWithoutSelectionElseTheSelectedText) {
  TTestForm form;
  form.DesignClientWidth = 200;
  form.DesignClientHeight = 100;
  form.Create();
  auto* list = form.Add<TListBox>(16);
  list->SetItems({L"C:\\a.dpr", L"", L"C:\\作業\\b.dpr"});
  EXPECT_EQ(ListSelectedText(*list), L"");
  list->SetItemIndex(2);
  EXPECT_EQ(ListSelectedText(*list), L"C:\\作業\\b.dpr");
  // Entry 1 is itself empty, so the result is the same as with no selection; the text alone can't
  // tell the two apart.
  list->SetItemIndex(1);
  EXPECT_EQ(ListSelectedText(*list), L"");
  list->Exchange(0, 2);
  EXPECT_EQ(list->Items(), (std::vector<std::wstring>{L"C:\\作業\\b.dpr", L"", L"C:\\a.dpr"}));
}

// Every change reaches the control and the entries read back alike.
TEST(ListBox, TheControlHoldsTheSameEntriesAfterEveryChange) {
  TTestForm form;
  form.DesignClientWidth = 200;
  form.DesignClientHeight = 100;
  form.Create();
  auto* list = form.Add<TListBox>(16);
  // The changes build on each other, so their order matters: a b c d, then a b c d e, a c d e, e c
  // d a, e c x a, and finally nothing.
  const std::vector<std::function<void()>> changes{[&] {
                                                     list->SetItems({L"a", L"b", L"c", L"d"});
                                                   },
                                                   [&] { list->Add(L"e"); },
                                                   [&] { list->Delete(1); },
                                                   [&] { list->Exchange(0, 3); },
                                                   [&] { list->SetItem(2, L"x"); },
                                                   [&] { list->Clear(); }};
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_EQ(ControlTexts(*list), list->Items()) << "after change " << i;
  }
  // The last change cleared the list, so even index 0 is out of range.
  EXPECT_THROW(list->Item(0), EListError);
  EXPECT_THROW(list->Delete(0), EListError);
}

// A list box whose LB_ADDSTRING fails on demand, as the system's list does when its memory runs
// out: a class of this module's own named "LISTBOX" comes before the system's.
bool RefuseAdd = false;
// Set by TRefusingListClass before a window of its class can exist; RefusingListProc hands on to
// it everything it doesn't refuse.
WNDPROC SystemListProc = nullptr;

LRESULT CALLBACK RefusingListProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == LB_ADDSTRING && RefuseAdd) return LB_ERRSPACE;
  return CallWindowProcW(SystemListProc, w, msg, wp, lp);
}

// Keeps the replacement class registered for its lifetime. Windows doesn't unregister a class that
// still has windows, so this object must outlive the forms whose lists use it.
class TRefusingListClass {
public:
  TRefusingListClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Starting from the system's class keeps its extra window bytes and styles, which the original
    // procedure relies on.
    GetClassInfoExW(nullptr, L"LISTBOX", &wc);
    SystemListProc = wc.lpfnWndProc;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RefusingListProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // Without this flag the class is local to the module, the kind that is looked up first when a
    // window is created.
    wc.style &= ~UINT(CS_GLOBALCLASS);
    registered_ = RegisterClassExW(&wc) != 0;
  }
  ~TRefusingListClass() {
    // Also covers a test that ends early with the refusal still on.
    RefuseAdd = false;
    UnregisterClassW(L"LISTBOX", GetModuleHandleW(nullptr));
  }
  TRefusingListClass(const TRefusingListClass&) = delete;
  TRefusingListClass& operator=(const TRefusingListClass&) = delete;
  bool registered_ = false;
};

TEST(ListBox, AnEntryTheControlRefusesIsAnErrorAndTheEntriesStayInStep) {
  TRefusingListClass refusing;
  ASSERT_TRUE(refusing.registered_);
  {
    TTestForm form;
    form.DesignClientWidth = 200;
    form.DesignClientHeight = 100;
    form.Create();
    auto* list = form.Add<TListBox>(16);
    list->SetItems({L"C:\\a.dpr", L"C:\\b.dpr"});
    RefuseAdd = true;
    EXPECT_THROW(list->Add(L"C:\\c.dpr"), Exception);
    EXPECT_EQ(list->Items(), (std::vector<std::wstring>{L"C:\\a.dpr", L"C:\\b.dpr"}));
    EXPECT_EQ(ControlTexts(*list), list->Items());
    // Which entries remain after a failed SetItems is left open; only the agreement of both sides
    // is checked.
    EXPECT_THROW(list->SetItems({L"C:\\d.dpr"}), Exception);
    EXPECT_EQ(ControlTexts(*list), list->Items());
    RefuseAdd = false;
    list->Add(L"C:\\e.dpr");
    EXPECT_EQ(ControlTexts(*list), list->Items());
    EXPECT_EQ(list->Items().back(), L"C:\\e.dpr");
  }
}

// A drop handler that fails: the user reads its message, and the drop is finished all the
// same (the shell's block is freed), so the next drop works alike.
TEST(ListBox, ADropIsFinishedAlsoWhenItsHandlerFails) {
  Application().Title = L"Quorvane";
  TTestForm form;
  form.DesignClientWidth = 200;
  form.DesignClientHeight = 100;
  form.Create();
  auto* list = form.Add<TListBox>(16);
  list->AcceptFiles(true);
  int drops = 0;
  list->OnDropFiles = [&](TListBox*, const std::vector<std::wstring>& files) {
    ++drops;
    throw EFileError(L"追加できません: " + files.at(0));
  };
  form.Show();
  for (int i = 1; i <= 2; ++i) {
    const HDROP drop = ShellDrop({L"C:\\p\\a.dpr"});
    std::wstring seen;
    // The box is answered from a second thread, started before the message is posted, because this
    // one is busy handling the drop. The text it stores is read only after join.
    std::thread user([&] { seen = CloseErrorBox(L"Quorvane"); });
    PostMessageW(list->Handle(), WM_DROPFILES, WPARAM(drop), 0);
    EXPECT_TRUE(PumpUntil([&] { return drops == i; }, 15000));
    user.join();
    EXPECT_EQ(seen, L"追加できません: C:\\p\\a.dpr");
    // GlobalSize gives 0 for a handle that has been freed.
    EXPECT_EQ(GlobalSize(HGLOBAL(drop)), 0u) << "the drop's memory is still held";
  }
}

// A draw handler that fails: the list lets go of the system's device context (the font it put
// there back in place) and shows the failure once, not at every repaint.
std::vector<std::wstring> DrawFailures;
TEST(ListBox, ADrawHandlerThatFailsIsShownOnceAndLeavesNoDeviceContext) {
  DrawFailures.clear();
  // Collects the messages instead of opening a box that would wait for an answer.
  SetErrorBox([](const std::wstring& message) { DrawFailures.push_back(message); });
  TTestForm form;
  form.DesignClientWidth = 200;
  form.DesignClientHeight = 100;
  form.Create();
  auto* list = form.Add<TListBox>(16);
  list->SetItems({L"C:\\a.dpr", L"C:\\b.dpr"});
  int draws = 0;
  list->OnDrawItem = [&](TListBox* l, int, const RECT& r, UINT) {
    ++draws;
    l->Canvas.BrushColor = clHighlight;
    RECT rect = r;
    l->Canvas.DrawText(L"half", rect, DT_SINGLELINE); // selects the list's font into the context
    throw Exception(L"描画できません");
  };
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would give another one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 16);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HGDIOBJ systemFont = GetCurrentObject(dc, OBJ_FONT);
  for (int i = 0; i < 5; ++i) {
    // Draws entries 0, 1, 0, 1, 0, so the failure must be reported once for the list, not once for
    // each entry.
    DRAWITEMSTRUCT dis{ODT_LISTBOX, UINT(GetDlgCtrlID(list->Handle())), UINT(i % 2), ODA_DRAWENTIRE, 0,
                       list->Handle(), dc, RECT{0, 0, 200, 16}, 0};
    // A list's owner gets WM_DRAWITEM, so it goes to the parent. SendMessageW returns after the
    // drawing, so the context can be checked at once.
    SendMessageW(GetParent(list->Handle()), WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
    EXPECT_EQ(list->Canvas.Handle(), nullptr) << "the canvas keeps the system's device context";
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), systemFont) << "the list's font left selected in it";
  }
  // A bitmap can't be deleted properly while it is selected into a context.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // Later failures go to the application's box again, not into DrawFailures.
  SetErrorBox([](const std::wstring& message) { Application().ShowException(message); });
  EXPECT_EQ(draws, 5);
  EXPECT_EQ(DrawFailures, std::vector<std::wstring>{L"描画できません"});
}
} // namespace
