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

// The later IDE, bds.exe, under the three names it was sold by.
const std::wstring Borland = L"Software\\Borland\\BDS";
const std::wstring CodeGear = L"Software\\CodeGear\\BDS";
const std::wstring Embarcadero = L"Software\\Embarcadero\\BDS";

TEST_F(IdeRegistry, LaterVersionsFollowTheRootsOnesOldestFirstAndEveryKeyCounts) {
  reg.SetString(Root + L"\\7.0", L"App", L"C:\\D7\\delphi32.exe");
  reg.Key(Root + L"\\3.0");
  reg.SetString(Embarcadero + L"\\23.0", L"App", L"C:\\Studio\\23.0\\bin\\bds.exe");
  reg.SetString(Embarcadero + L"\\8.0", L"App", L"C:\\RAD Studio\\8.0\\bin\\bds.exe");
  reg.Key(Embarcadero + L"\\Profiles");
  reg.Key(Embarcadero + L"\\38.0");
  reg.Key(Embarcadero + L"\\37.0");
  reg.SetString(CodeGear + L"\\7.0", L"App", L"C:\\RAD Studio\\7.0\\bin\\bds.exe");
  reg.Key(CodeGear + L"\\6.0"); // without "App": still listed, as a root's key is
  reg.Key(Borland + L"\\5.0");
  reg.Key(Borland + L"\\3.0");
  reg.Key(Embarcadero + L"\\10.0");
  EXPECT_EQ(ListIdeVersions(reg),
            (std::vector<std::wstring>{L"7.0", L"3.0", L"Delphi 2005 (3.0)", L"Delphi 2007 (5.0)", L"Delphi 2009 (6.0)",
                                       L"Delphi 2010 (7.0)", L"Delphi XE (8.0)", L"Delphi XE3 (10.0)",
                                       L"Delphi 12 (23.0)", L"Delphi 13 (37.0)", L"BDS 38.0 (Embarcadero)",
                                       L"BDS Profiles (Embarcadero)"}));
}

TEST_F(IdeRegistry, LaterNamesHoldTheProductAndTheKeysNumber) {
  const struct {
    size_t vendor;
    std::wstring key, text;
  } cases[] = {
      {0, L"3.0", L"Delphi 2005 (3.0)"},   {0, L"4.0", L"Delphi 2006 (4.0)"},  {0, L"5.0", L"Delphi 2007 (5.0)"},
      {1, L"6.0", L"Delphi 2009 (6.0)"},   {1, L"7.0", L"Delphi 2010 (7.0)"},  {2, L"8.0", L"Delphi XE (8.0)"},
      {2, L"12.0", L"Delphi XE5 (12.0)"},  {2, L"14.0", L"Delphi XE6 (14.0)"}, {2, L"17.0", L"Delphi 10 (17.0)"},
      {2, L"21.0", L"Delphi 10.4 (21.0)"}, {2, L"22.0", L"Delphi 11 (22.0)"},  {2, L"23.0", L"Delphi 12 (23.0)"},
      {2, L"37.0", L"Delphi 13 (37.0)"},
      // A number under a vendor that never used it is not taken for the one that did.
      {2, L"5.0", L"BDS 5.0 (Embarcadero)"}, {0, L"23.0", L"BDS 23.0 (Borland)"}, {2, L"13.0", L"BDS 13.0 (Embarcadero)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LaterIdeText(c.vendor, c.key), c.text) << c.vendor << " " << c.key.size();
}

// Whatever the texts, each names the key it was listed for: the root's "3.0" is Delphi 3, the
// later "3.0" is Delphi 2005, and a root's key that bears a later version's text keeps it.
TEST_F(IdeRegistry, EveryListedTextNamesItsOwnKey) {
  const std::vector<std::pair<std::wstring, std::wstring>> keys = {
      {Root + L"\\3.0", L"C:\\D3\\delphi32.exe"},
      {Root + L"\\Delphi 12 (23.0)", L"C:\\Odd\\delphi32.exe"},
      {Borland + L"\\3.0", L"C:\\BDS\\3.0\\bds.exe"},
      {Embarcadero + L"\\23.0", L"C:\\Studio\\23.0\\bds.exe"},
      {Embarcadero + L"\\5.0", L"C:\\Studio\\5.0\\bds.exe"},
      {CodeGear + L"\\5.0", L"C:\\CodeGear\\5.0\\bds.exe"},
  };
  for (const auto& [key, app] : keys) reg.SetString(key, L"App", app);
  const auto versions = ListIdeVersions(reg);
  EXPECT_EQ(versions, (std::vector<std::wstring>{L"3.0", L"Delphi 12 (23.0)", L"Delphi 2005 (3.0)",
                                                 L"BDS 5.0 (CodeGear)", L"BDS 5.0 (Embarcadero)",
                                                 L"Embarcadero\\BDS\\23.0"}));
  std::vector<std::wstring> programs;
  for (const auto& v : versions) programs.push_back(IdeProgram(reg, v));
  EXPECT_EQ(programs, (std::vector<std::wstring>{L"C:\\D3\\delphi32.exe", L"C:\\Odd\\delphi32.exe",
                                                 L"C:\\BDS\\3.0\\bds.exe", L"C:\\CodeGear\\5.0\\bds.exe",
                                                 L"C:\\Studio\\5.0\\bds.exe", L"C:\\Studio\\23.0\\bds.exe"}));
  // In other letter case, as the command line and the settings may give it.
  EXPECT_EQ(IdeProgram(reg, L"delphi 2005 (3.0)"), L"C:\\BDS\\3.0\\bds.exe");
}

TEST_F(IdeRegistry, AbsentLaterKeysAreNeverCreated) {
  reg.SetString(V7, L"App", L"C:\\D7\\delphi32.exe");
  EXPECT_EQ(ListIdeVersions(reg), std::vector<std::wstring>{L"7.0"});
  Load(L"Delphi 12 (23.0)");
  EXPECT_EQ(appPath, L"");
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(IdeProgram(reg, L"Delphi 12 (23.0)"), L"");
  EXPECT_NO_THROW(EraseClosedProjects(reg, L"Delphi 12 (23.0)"));
  EXPECT_NO_THROW(EraseClosedProjects(reg, L"Embarcadero\\BDS\\23.0"));
  for (const wchar_t* vendor : {L"Software\\Embarcadero", L"Software\\CodeGear", L"Software\\Borland\\BDS"})
    EXPECT_EQ(reg.Find(vendor), nullptr) << std::string(vendor, vendor + wcslen(vendor));
  EXPECT_EQ(reg.Find(Root + L"\\Delphi 12 (23.0)"), nullptr);
  EXPECT_EQ(reg.Find(Root)->Keys.size(), 1u);
}

// The later IDE keeps its count of entries beside them; any other value that is no string is
// still the error it is under the root.
TEST_F(IdeRegistry, LaterHistorySkipsTheCountOnly) {
  const std::wstring key = Embarcadero + L"\\23.0", closed = key + L"\\Closed Projects";
  const TRegData count{TRegDataType::rdDWord, std::wstring(L"\x000A\0", 2)};
  const struct {
    const wchar_t* name;
    TRegData data;
    std::vector<std::wstring> history;
    std::wstring error;
  } cases[] = {
      {L"Max Closed Files", count, {L"C:\\W\\A.dproj", L"C:\\W\\G.groupproj"}, L""},
      {L"max closed files", count, {L"C:\\W\\A.dproj", L"C:\\W\\G.groupproj"}, L""},
      {L"Max Closed Files", {TRegDataType::rdOther, L"\x000A"}, {L"C:\\W\\A.dproj"}, L"'Max Closed Files' のデータ型が不正です"},
      {L"Max Closed Files", {TRegDataType::rdString, L"10"}, {L"C:\\W\\A.dproj"}, L"リストのインデックスが範囲を超えています (1)"},
      {L"File_9", count, {L"C:\\W\\A.dproj"}, L"'File_9' のデータ型が不正です"},
  };
  for (const auto& c : cases) {
    TMemoryRegistry r;
    r.SetString(key, L"App", L"C:\\Studio\\23.0\\bin\\bds.exe");
    r.SetString(closed, L"File_0", L"0,'C:\\W\\A.dproj',2");
    r.Key(closed)->Values.emplace_back(c.name, c.data);
    r.SetString(closed, L"File_1", L"0,\"C:\\W\\G.groupproj\",0");
    std::wstring app, error;
    std::vector<std::wstring> got;
    try {
      LoadClosedProjects(r, L"Delphi 12 (23.0)", app, [&](const std::wstring& p) { got.push_back(p); });
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(app, L"C:\\Studio\\23.0\\bin\\bds.exe");
    EXPECT_EQ(got, c.history) << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_EQ(error, c.error);
  }
  // Under the root the count is an error as before.
  reg.SetString(V7History, L"File_0", L"0,C:\\a.dpr");
  reg.Key(V7History)->Values.emplace_back(L"Max Closed Files", count);
  EXPECT_EQ(LoadError<ERegistryException>(L"7.0"), L"'Max Closed Files' のデータ型が不正です");
}

TEST_F(IdeRegistry, ErasingALaterHistoryLeavesItsKeyAndTheOthers) {
  const std::wstring key = Embarcadero + L"\\23.0";
  reg.SetString(key, L"App", L"C:\\bds.exe");
  reg.SetString(key + L"\\Closed Projects", L"File_0", L"0,C:\\a.dproj");
  reg.SetString(key + L"\\Closed Files", L"File_0", L"0,C:\\a.pas");
  reg.SetString(V7History, L"a", L"0,C:\\b.dpr");
  EraseClosedProjects(reg, L"Delphi 12 (23.0)");
  EXPECT_EQ(reg.Find(key + L"\\Closed Projects"), nullptr);
  EXPECT_NE(reg.Find(key + L"\\Closed Files"), nullptr);
  EXPECT_NE(reg.Find(V7History), nullptr);
  EXPECT_EQ(reg.Opened.back(), std::make_pair(key, TKeyAccess::kaErase));
  Load(L"Delphi 12 (23.0)");
  EXPECT_EQ(appPath, L"C:\\bds.exe");
  EXPECT_TRUE(history.empty());

  reg.Key(key)->Unreadable = true;
  EXPECT_THROW(EraseClosedProjects(reg, L"Delphi 12 (23.0)"), ERegistryException);
}
} // namespace
