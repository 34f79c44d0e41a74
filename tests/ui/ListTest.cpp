#include <gtest/gtest.h>

#include <functional>

#include "Errors.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "stdVCLCtrl.h"

namespace {
// What the control itself holds, as a screen reader or another program reads it.
std::vector<std::wstring> ControlTexts(const TListBox& list) {
  std::vector<std::wstring> texts;
  for (LRESULT i = 0, n = SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0); i < n; ++i) {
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
  EXPECT_THROW(list->Item(0), EListError);
  EXPECT_THROW(list->Delete(0), EListError);
}
} // namespace
