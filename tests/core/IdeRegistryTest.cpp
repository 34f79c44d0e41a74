#include <gtest/gtest.h>

#include "Errors.h"
#include "IdeRegistry.h"
#include "MemoryRegistry.h"

namespace {
const std::wstring Root = L"Software\\Borland\\Delphi";
const std::wstring V7 = Root + L"\\7.0";
const std::wstring V7History = V7 + L"\\Closed Projects";

class IdeRegistry : public testing::Test {
protected:
  TMemoryRegistry reg;
  std::wstring appPath = L"(old)";
  std::vector<std::wstring> history;

  void Load(const std::wstring& version) {
    LoadClosedProjects(reg, version, appPath, [&](const std::wstring& p) { history.push_back(p); });
  }
  template <class E> std::wstring LoadError(const std::wstring& version) {
    try {
      Load(version);
    } catch (const E& e) {
      return e.Message();
    }
    ADD_FAILURE() << "no error";
    return L"";
  }
};

TEST_F(IdeRegistry, VersionsAreTheRootsSubkeysInEnumerationOrder) {
  reg.Key(Root + L"\\7.0");
  reg.Key(Root + L"\\5.0");
  reg.Key(Root + L"\\anything");
  EXPECT_EQ(ListIdeVersions(reg), (std::vector<std::wstring>{L"7.0", L"5.0", L"anything"}));
}

TEST_F(IdeRegistry, AbsentRootIsCreatedEmptyAndListsNothing) {
  EXPECT_TRUE(ListIdeVersions(reg).empty());
  EXPECT_NE(reg.Find(Root), nullptr);
}

TEST_F(IdeRegistry, RootThatCannotBeOpenedListsNothing) {
  reg.Key(Root + L"\\7.0");
  reg.Key(Root)->Unreadable = true;
  EXPECT_TRUE(ListIdeVersions(reg).empty());
}

TEST_F(IdeRegistry, LoadSetsAppPathAndAppendsSecondItemsInValueOrder) {
  reg.SetString(V7, L"App", L"C:\\Delphi7\\Bin\\delphi32.exe");
  reg.SetString(V7History, L"File_9", L"0,'C:\\Work\\Sample Project\\Sample.dpr',2");
  reg.SetString(V7History, L"File_0", L"0,C:\\My Work\\a.dpr");
  reg.SetString(V7History, L"File_1", L"0,'C:\\Work's\\a.dpr'");
  reg.SetString(V7History, L"File_2", L"1,C:\\Work\\a.dpr,");
  reg.SetString(V7History, L"File_3", L"0,\"C:\\Work\\Sample Project\\Sample.dpr\",2");
  reg.SetString(V7History, L"File_4", L"0,'C:\\Work\\Sample Project\\Sample.dpr',2");
  Load(L"7.0");
  EXPECT_EQ(appPath, L"C:\\Delphi7\\Bin\\delphi32.exe");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\Work\\Sample Project\\Sample.dpr", L"C:\\My", L"C:\\Work",
                                                L"C:\\Work\\a.dpr", L"C:\\Work\\Sample Project\\Sample.dpr",
                                                L"C:\\Work\\Sample Project\\Sample.dpr"}));
}

TEST_F(IdeRegistry, StringDataIsTakenUpToTheFirstNulAndNotExpanded) {
  reg.SetString(V7, L"App", std::wstring(L"%DELPHI%\\Bin\\delphi32.exe\0garbage", 33), TRegDataType::rdExpandString);
  reg.SetString(V7History, L"a", std::wstring(L"0,C:\\a.dpr\0,ignored", 19));
  Load(L"7.0");
  EXPECT_EQ(appPath, L"%DELPHI%\\Bin\\delphi32.exe");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\a.dpr"}));
}

TEST_F(IdeRegistry, NoAppValueNoHistoryKey) {
  reg.Key(V7);
  Load(L"7.0");
  EXPECT_EQ(appPath, L"");
  EXPECT_TRUE(history.empty());
}

TEST_F(IdeRegistry, AbsentVersionKeyIsCreatedEmpty) {
  Load(L"9.0");
  EXPECT_EQ(appPath, L"");
  EXPECT_NE(reg.Find(Root + L"\\9.0"), nullptr);
}

TEST_F(IdeRegistry, VersionKeyThatCannotBeOpenedEmptiesAppPath) {
  reg.SetString(V7, L"App", L"C:\\d.exe");
  reg.SetString(V7History, L"a", L"0,C:\\a.dpr");
  reg.Key(V7)->Unreadable = true;
  Load(L"7.0");
  EXPECT_EQ(appPath, L"");
  EXPECT_TRUE(history.empty());
}

TEST_F(IdeRegistry, HistoryValueWithFewerThanTwoItemsStopsTheLoadThere) {
  reg.SetString(V7, L"App", L"C:\\d.exe");
  reg.SetString(V7History, L"a", L"0,C:\\first.dpr");
  reg.SetString(V7History, L"b", L"C:\\Work\\a.dpr");
  reg.SetString(V7History, L"c", L"0,C:\\never.dpr");
  EXPECT_EQ(LoadError<EListError>(L"7.0"), L"リストのインデックスが範囲を超えています (1)");
  EXPECT_EQ(appPath, L"C:\\d.exe");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\first.dpr"}));
}

TEST_F(IdeRegistry, EmptyHistoryValueIsAnIndexError) {
  reg.SetString(V7History, L"a", L"");
  EXPECT_EQ(LoadError<EListError>(L"7.0"), L"リストのインデックスが範囲を超えています (1)");
}

TEST_F(IdeRegistry, HistoryValueOfAnotherTypeIsADataTypeError) {
  reg.SetString(V7History, L"a", L"0,C:\\first.dpr");
  reg.SetString(V7History, L"File_1", L"\x0001", TRegDataType::rdOther);
  EXPECT_EQ(LoadError<ERegistryException>(L"7.0"), L"'File_1' のデータ型が不正です");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\first.dpr"}));
}

TEST_F(IdeRegistry, AppOfAnotherTypeKeepsTheOldPathAndLoadsNoHistory) {
  reg.SetString(V7, L"App", L"\x0005", TRegDataType::rdOther);
  reg.SetString(V7History, L"a", L"0,C:\\first.dpr");
  EXPECT_EQ(LoadError<ERegistryException>(L"7.0"), L"'App' のデータ型が不正です");
  EXPECT_EQ(appPath, L"(old)");
  EXPECT_TRUE(history.empty());
}

TEST_F(IdeRegistry, ValueThatCannotBeReadIsAReadError) {
  reg.SetString(V7History, L"a", L"0,C:\\first.dpr");
  reg.SetString(V7History, L"b", L"0,C:\\second.dpr");
  reg.Key(V7History)->FailingValue = L"b";
  EXPECT_EQ(LoadError<ERegistryException>(L"7.0"), L"'b' の取得に失敗しました");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\first.dpr"}));
}

TEST_F(IdeRegistry, EraseDeletesTheHistoryTreeOnly) {
  reg.SetString(V7, L"App", L"C:\\d.exe");
  reg.SetString(V7History, L"a", L"0,C:\\a.dpr");
  reg.SetString(V7History + L"\\Deeper\\Still", L"x", L"y");
  reg.SetString(Root + L"\\5.0\\Closed Projects", L"a", L"0,C:\\b.dpr");
  EraseClosedProjects(reg, L"7.0");
  EXPECT_EQ(reg.Find(V7History), nullptr);
  ASSERT_NE(reg.Find(V7), nullptr);
  EXPECT_EQ(reg.Find(V7)->Values.size(), 1u);
  EXPECT_NE(reg.Find(Root + L"\\5.0\\Closed Projects"), nullptr);
  EXPECT_EQ(reg.Opened.back(), std::make_pair(V7, TKeyAccess::kaErase));
}

TEST_F(IdeRegistry, AHistoryTheRegistryKeepsIsAnErrorThatNamesTheVersion) {
  reg.SetString(V7History, L"a", L"0,C:\\a.dpr");
  reg.Key(V7History)->Undeletable = true;
  try {
    EraseClosedProjects(reg, L"7.0");
    ADD_FAILURE() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), L"バージョン 7.0 のりれきを削除できません: Access denied.");
  }
  Load(L"7.0");
  EXPECT_EQ(history, (std::vector<std::wstring>{L"C:\\a.dpr"}));

  reg.Key(V7)->Unreadable = true;
  try {
    EraseClosedProjects(reg, L"7.0");
    ADD_FAILURE() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), L"バージョン 7.0 のりれきを削除できません: レジストリのキーを開けません。");
  }
}

TEST_F(IdeRegistry, EraseWithoutHistoryIsNoError) {
  EXPECT_NO_THROW(EraseClosedProjects(reg, L"7.0"));
  EXPECT_NE(reg.Find(V7), nullptr);
}

TEST_F(IdeRegistry, ReadsAskForReadAccessOnly) {
  reg.SetString(V7History, L"a", L"0,C:\\a.dpr");
  ListIdeVersions(reg);
  Load(L"7.0");
  for (auto& [path, access] : reg.Opened)
    EXPECT_EQ(access, TKeyAccess::kaRead) << std::string(path.begin(), path.end());
}
} // namespace
