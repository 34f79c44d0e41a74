#include <gtest/gtest.h>

#include "Forms.h"
#include "StdCtrls.h"
#include "stdVCLCtrl.h"

namespace {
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
} // namespace
