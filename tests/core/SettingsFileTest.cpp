// The settings file on the system's disk: what loads from given bytes, and the bytes a save
// leaves. Built into the native tests and the Wine tests alike.
#include <gtest/gtest.h>

#include <map>

#include "Cp932.h"
#include "SettingsFileFixture.h"
#include "Utf8.h"

namespace {
TEST_F(SettingsFile, FirstCloseWritesTheExampleFileByteForByte) {
  Save(ExampleSettings());
  EXPECT_EQ(Disk(), ExampleFileBytes());
  EXPECT_EQ(Load(), ExampleSettings());
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
}

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  EXPECT_EQ(Load(), TFormSettings());
  EXPECT_TRUE(Entries().empty());
}

// A package manager that keeps the file across updates lays out an empty one before the
// first start.
TEST_F(SettingsFile, AnEmptyFileGivesTheDefaultsAndTakesTheFirstSave) {
  Put("");
  EXPECT_EQ(Load(), TFormSettings());
  Save(ExampleSettings());
  EXPECT_EQ(Disk(), ExampleFileBytes());
}

TEST_F(SettingsFile, FileNameIsTheExecutablesWithExtensionIni) {
  EXPECT_EQ(TMemIniFileEx(exe, files).FileName(), ini);
  EXPECT_EQ(TMemIniFileEx(folder->Path(L"Quorvane"), files).FileName(), ini);
  EXPECT_EQ(TMemIniFileEx(folder->Path(L"Quorvane.v2.exe"), files).FileName(), folder->Path(L"Quorvane.v2.ini"));
}

// A file still to be made elsewhere starts from the one the user cannot write, which the saves
// leave as it is; once made, the new file is the one read.
TEST_F(SettingsFile, AMissingFileStartsFromAnotherThatStaysUntouched) {
  const std::wstring other = folder->Path(L"Other.ini");
  folder->Put(other, ExampleFileBytes());
  EXPECT_EQ(LoadLikeFormCreate(exe, files, other), ExampleSettings());
  TFormSettings changed = ExampleSettings();
  changed.HeapVerify = true;
  SaveLikeFormDestroy(exe, files, changed, other);
  EXPECT_EQ(folder->Bytes(other), ExampleFileBytes());
  EXPECT_EQ(Load(), changed);
  folder->Put(other, "");
  EXPECT_EQ(LoadLikeFormCreate(exe, files, other), changed);
}

// How a value on a file line reads back: as a number with default 42, and as a flag with
// either default.
struct ValueCase {
  const wchar_t* text;
  std::int32_t number;
  bool flagDefaultFalse, flagDefaultTrue;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << testing::PrintToString(std::wstring(c.text)); }
};

class ValueTable : public SettingsFile, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTable, ReadsAsNumberAndFlag) {
  std::string line = "K=";
  AppendUtf8(GetParam().text, line);
  Put("\xEF\xBB\xBF[S]\r\n" + line + "\r\n");
  TMemIniFileEx ini(exe, files);
  ini.CurrentSection = L"S";
  EXPECT_EQ(ini.ReadNumber(L"K", 42), GetParam().number);
  EXPECT_EQ(ini.ReadFlag(L"K", false), GetParam().flagDefaultFalse);
  EXPECT_EQ(ini.ReadFlag(L"K", true), GetParam().flagDefaultTrue);
}

INSTANTIATE_TEST_SUITE_P(
    FileLines, ValueTable,
    testing::Values(ValueCase{L"2", 2, true, true}, ValueCase{L"-1", -1, true, true}, ValueCase{L"0", 0, false, false},
                    ValueCase{L"yes", 42, false, true}, ValueCase{L"", 42, false, true},
                    ValueCase{L"0x3", 3, true, true}, ValueCase{L"0X1f", 31, true, true},
                    ValueCase{L"$1F", 31, true, true}, ValueCase{L"0x", 42, false, true},
                    ValueCase{L"$", 42, false, true}, ValueCase{L"-0x10", 42, false, true},
                    ValueCase{L"+7", 7, true, true}, ValueCase{L"00012", 12, true, true},
                    ValueCase{L"  12\t", 12, true, true}, ValueCase{L"2147483647", 2147483647, true, true},
                    ValueCase{L"-2147483648", -2147483647 - 1, true, true}, ValueCase{L"2147483648", 42, false, true},
                    ValueCase{L"-2147483649", 42, false, true}, ValueCase{L"$FFFFFFFF", -1, true, true},
                    ValueCase{L"0x000000010", 16, true, true}, ValueCase{L"$100000000", 42, false, true},
                    ValueCase{L"1 2", 42, false, true}, ValueCase{L"12abc", 42, false, true},
                    ValueCase{L"１２", 42, false, true}));

// One file with what hand editing leaves: comments, blank lines, a line before the first
// header, other letter case, duplicated sections and keys, blanks around "=", and "Actives"
// not last.
const std::string HandEdited = "; written by hand\r\n"
                               "stray=before any header\r\n"
                               "[delphioption]\n"
                               "np=1\n"
                               "  HM = 1  \r"
                               "; HV=1 commented out\r\n"
                               "HV=1\r\n"
                               "\r\n"
                               "hv=0\r\n"
                               "[ Other ]\r\n"
                               " key = value with blanks \t\r\n"
                               "no equals sign\r\n"
                               "[BootOption]\r\n"
                               "LastUseIDE=  Delphi 7  \r\n"
                               "[Actives]\r\n" +
                               NormalBootCp932 +
                               "\r\n"
                               "  C:\\a.dpr  \r\n"
                               "%\x8B\xF3\x8D\x73%\r\n" // "%空行%"
                               "[BOOTOPTION]\r\n"
                               "ActiveItemIndex=2\r\n"
                               "[Path]\r\n"
                               "BootSnd=x";

TEST_F(SettingsFile, ReadsTheLaterOccurrenceInAnyLetterCase) {
  Put(HandEdited);
  TFormSettings expected;
  expected.NoProject = expected.ShowHeapMemory = true;
  expected.HeapVerify = false;
  expected.ActiveItemIndex = 2;
  expected.LastUseIDE = L""; // only in the earlier "BootOption"
  expected.BootSnd = L"x";
  expected.Actives = {L"通常起動", L"C:\\a.dpr", L""};
  EXPECT_EQ(Load(), expected);

  TMemIniFileEx file(exe, files);
  EXPECT_EQ(file.ReadString(L"OTHER", L"KEY", L"?"), L"value with blanks");
  EXPECT_EQ(file.ReadSectionValues(L"other"), (std::vector<std::wstring>{L"key=value with blanks", L"no equals sign"}));
  EXPECT_EQ(file.ReadString(L"Other", L"no equals sign", L"?"), L"?");
  EXPECT_FALSE(file.SectionExists(L"stray"));
}

TEST_F(SettingsFile, SaveKeepsForeignContentParsedAndMovesActivesLast) {
  Put(HandEdited);
  TFormSettings s;
  s.HeapVerify = true;
  s.ActiveItemIndex = -1;
  s.LastUseIDE = L"D7";
  s.BootSnd = L"  C:\\s.wav  ";
  s.Actives = {L"通常起動", L"C:\\b.dpr"};
  Save(s);
  EXPECT_EQ(Disk(), "[delphioption]\r\nNP=0\r\nHM=0\r\nHV=1\r\nHV=1\r\nSplash=0\r\n\r\n"
                    "[Other]\r\nkey=value with blanks\r\nno equals sign\r\n\r\n"
                    "[BootOption]\r\nLastUseIDE=Delphi 7\r\n\r\n"
                    "[BOOTOPTION]\r\nActiveItemIndex=-1\r\nLastUseIDE=D7\r\n\r\n"
                    "[Path]\r\nBootSnd=C:\\s.wav\r\n\r\n"
                    "[Actives]\r\n" +
                        NormalBootCp932 + "\r\nC:\\b.dpr\r\n\r\n");
}

TEST_F(SettingsFile, AbsentSectionsAreAppendedInTheOrderWritten) {
  Put("[Path]\r\nBootSnd=a\r\n[Mine]\r\nX=1\r\n");
  Save(TFormSettings());
  EXPECT_EQ(Disk(), "[Path]\r\nBootSnd=\r\n\r\n[Mine]\r\nX=1\r\n\r\n"
                    "[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=0\r\nSplash=0\r\n\r\n"
                    "[BootOption]\r\nActiveItemIndex=0\r\nLastUseIDE=\r\n\r\n"
                    "[Actives]\r\n" +
                        NormalBootCp932 + "\r\n\r\n");
}

TEST_F(SettingsFile, ActivesLinesAsTheListSeesThem) {
  // A header without lines loads like no section: the list keeps its built-in item.
  Put("[Actives]\r\n[Path]\r\nBootSnd=x\r\n");
  EXPECT_EQ(Load().Actives, std::vector<std::wstring>{L"通常起動"});

  // An empty item is dropped by the save; one that looks like a header starts a section that
  // takes the items after it.
  TFormSettings s;
  s.Actives = {L"通常起動", L"A=1", L"", L" B ", L"[New]", L"C"};
  Save(s);
  EXPECT_EQ(Load().Actives, (std::vector<std::wstring>{L"通常起動", L"A=1", L"B"}));
  EXPECT_EQ(TMemIniFileEx(exe, files).ReadSectionValues(L"New"), std::vector<std::wstring>{L"C"});
}

// The example file with the versions of its entries, as a save writes them.
std::string ExampleWithVersions(const std::string& lines) {
  std::string file = ExampleFileBytes();
  return file.insert(file.find("[Actives]"), "[ActiveVersions]\r\n" + lines + "\r\n");
}

TEST_F(SettingsFile, VersionsGoJustBeforeActivesAndComeBack) {
  TFormSettings s = ExampleSettings();
  s.Versions[L"C:\\Work\\Sample\\Sample.dpr"] = L"Delphi 7";
  Save(s);
  EXPECT_EQ(Disk(), ExampleWithVersions("Delphi 7=C:\\Work\\Sample\\Sample.dpr\r\n"));
  EXPECT_EQ(Load(), s);
}

// Hand edits and damage: every line that does not name a version and an entry is left out,
// never an error; the later of two lines for one path wins.
TEST_F(SettingsFile, VersionLinesThatNameNoEntryAreIgnored) {
  Put("[ActiveVersions]\r\n"
      "7.0=C:\\a.dpr\r\n"
      "no equals sign\r\n"
      "=C:\\b.dpr\r\n"
      "6.0=\r\n"
      "5.0=C:\\Gone.dpr\r\n"
      "  6.0  =  C:\\b.dpr  \r\n"
      "; 4.0=C:\\a.dpr\r\n"
      "8.0=C:\\x=y.dpr\r\n"
      "Delphi 5=C:\\a.dpr\r\n"
      "[Actives]\r\n" +
      NormalBootCp932 + "\r\nC:\\a.dpr\r\nC:\\b.dpr\r\nC:\\x=y.dpr\r\nC:\\c.dpr\r\n");
  EXPECT_EQ(Load().Versions, (std::map<std::wstring, std::wstring>{
                                 {L"C:\\a.dpr", L"Delphi 5"}, {L"C:\\b.dpr", L"6.0"}, {L"C:\\x=y.dpr", L"8.0"}}));
}

// Moved with its entry, forgotten with it, one line for a path listed twice; written in the
// list's order.
TEST_F(SettingsFile, VersionsFollowTheListAtTheSave) {
  TFormSettings s = ExampleSettings();
  s.Actives = {L"通常起動", L"C:\\a.dpr", L"C:\\b.dpr", L"C:\\c.dpr", L"C:\\a.dpr"};
  s.Versions = {{L"C:\\a.dpr", L"7.0"}, {L"C:\\b.dpr", L"6.0"}, {L"C:\\c.dpr", L"5.0"}};
  Save(s);
  s.Actives = {L"通常起動", L"C:\\c.dpr", L"C:\\a.dpr"}; // b deleted, c moved up
  Save(s);
  EXPECT_NE(Disk().find("[ActiveVersions]\r\n5.0=C:\\c.dpr\r\n7.0=C:\\a.dpr\r\n\r\n[Actives]"), std::string::npos);
  s.Versions.erase(L"C:\\b.dpr");
  EXPECT_EQ(Load(), s);
}

// Files of users who never start a project stay as they are; a section whose entries are all
// gone goes with the last of them.
TEST_F(SettingsFile, WithoutAVersionTheFileIsWhatItAlwaysWas) {
  TFormSettings s = ExampleSettings();
  s.Versions = {{L"C:\\Gone.dpr", L"7.0"}, {L"通常起動", L"7.0"}};
  Save(s);
  EXPECT_EQ(Disk(), ExampleFileBytes());
  Put(ExampleWithVersions("7.0=C:\\Gone.dpr\r\n"));
  Save(ExampleSettings());
  EXPECT_EQ(Disk(), ExampleFileBytes());
}

// Whatever the save does to an entry's text, its version follows; a version the file could not
// give back is not kept.
TEST_F(SettingsFile, AVersionKeepsToItsEntryAsActivesKeepsIt) {
  TFormSettings s;
  s.Actives = {L"通常起動", L"  C:\\x y.dpr ", L"C:\\a = b.dpr", L"C:\\作業\\表.dpr\r\n[Evil]", L"C:\\d.dpr",
               L"C:\\e.dpr"};
  s.Versions = {{L"  C:\\x y.dpr ", L"7.0"},
                {L"C:\\a = b.dpr", L"Delphi 5"},
                {L"C:\\作業\\表.dpr\r\n[Evil]", L"デルファイ"},
                {L"C:\\d.dpr", L"a=b"},
                {L"C:\\e.dpr", L"[6]"}};
  Save(s);
  EXPECT_EQ(Load().Versions, (std::map<std::wstring, std::wstring>{{L"C:\\x y.dpr", L"7.0"},
                                                                    {L"C:\\a=b.dpr", L"Delphi 5"},
                                                                    {L"C:\\作業\\表.dpr", L"デルファイ"}}));
  EXPECT_FALSE(TFormSettings::Rememberable(L" 7.0"));
  EXPECT_FALSE(TFormSettings::Rememberable(L";7"));
  EXPECT_TRUE(TFormSettings::Rememberable(L"Delphi 7"));
}

TEST_F(SettingsFile, EmptyLinesSurviveOnlyAsTheMarker) {
  TMemIniFileEx ini(exe, files);
  ini.WriteLines(L"Actives", {L"a", L"", L"b"}, true);
  ini.UpdateFile();
  EXPECT_EQ(Disk(), "[Actives]\r\na\r\n%\x8B\xF3\x8D\x73%\r\nb\r\n\r\n");
  std::vector<std::wstring> lines{L"untouched"};
  EXPECT_TRUE(TMemIniFileEx(exe, files).ReadLines(L"Actives", lines));
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"", L"b"}));
  lines = {L"untouched"};
  EXPECT_FALSE(TMemIniFileEx(exe, files).ReadLines(L"Absent", lines));
  EXPECT_EQ(lines, std::vector<std::wstring>{L"untouched"});
}

TEST_F(SettingsFile, JapaneseRoundTripsThroughCodePage932) {
  // 0x5C and 0x5D as trail bytes: "ソ" is 83 5C, "表" 95 5C, "‐" 81 5D. The last line is
  // "[表‐", which only a parser of bytes would take for a header.
  const std::string lines = "[Actives]\r\n" + NormalBootCp932 +
                            "\r\n"
                            "C:\\\x83\x5C\x83\x74\x83\x67\\\x95\x5C.dpr\r\n"
                            "[\x95\x5C\x81\x5D\r\n\r\n";
  Put(lines);
  TFormSettings s = Load();
  EXPECT_EQ(s.Actives, (std::vector<std::wstring>{L"通常起動", L"C:\\ソフト\\表.dpr", L"[表‐"}));
  TMemIniFileEx(exe, files).UpdateFile();
  EXPECT_EQ(Disk(), lines);
  s.LastUseIDE = L"デルファイ 7";
  Save(s);
  EXPECT_EQ(Load(), s);
  EXPECT_NE(Disk().find("LastUseIDE=\x83\x66\x83\x8B\x83\x74\x83\x40\x83\x43 7\r\n"), std::string::npos);
}

TEST_F(SettingsFile, TextOutsideCodePage932IsSavedAsUtf8WithByteOrderMark) {
  // A Korean folder, an accented one, an emoji, the yen sign U+00A5, which a best-fit
  // conversion turns into "\", and the wave dash U+301C, which some converters turn into
  // 0x8160 and read back as U+FF5E.
  for (const wchar_t* item :
       {L"C:\\작업\\a.dpr", L"C:\\Café\\b.dpr", L"C:\\😀\\c.dpr", L"C:\\¥\\d.dpr", L"C:\\〜\\e.dpr"}) {
    TFormSettings s;
    s.Actives = {L"通常起動", item};
    Save(s);
    std::string expected =
        "\xEF\xBB\xBF[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=0\r\nSplash=0\r\n\r\n"
        "[BootOption]\r\nActiveItemIndex=0\r\nLastUseIDE=\r\n\r\n"
        "[Path]\r\nBootSnd=\r\n\r\n[Actives]\r\n\xE9\x80\x9A\xE5\xB8\xB8\xE8\xB5\xB7\xE5\x8B\x95\r\n";
    AppendUtf8(item, expected);
    EXPECT_EQ(Disk(), expected + "\r\n\r\n");
    EXPECT_EQ(Load(), s);
  }
  // Once the content fits code page 932 again, the file is code page 932 again.
  Save(TFormSettings());
  EXPECT_EQ(Disk().substr(0, 15), "[DelphiOption]\r");
  EXPECT_EQ(Load(), TFormSettings());
}

// Files with bytes outside their encoding, and UTF-8 without a byte-order mark: every line the
// program did not write keeps its bytes.
class ByteTable : public SettingsFile, public testing::WithParamInterface<TByteCase> {};

TEST_P(ByteTable, LoadsAsWindowsReadsItAndSavesByteForByte) {
  const TByteCase& c = GetParam();
  const std::string file = ByteCaseFile(c);
  Put(file);
  const TFormSettings s = Load();
  EXPECT_EQ(s, ByteCaseSettings(c));
  EXPECT_EQ(TMemIniFileEx(exe, files).ReadString(L"Other", L"key", L""), c.Text);
  Save(s);
  EXPECT_EQ(Disk(), file);
  TMemIniFileEx(exe, files).UpdateFile();
  EXPECT_EQ(Disk(), file);
}

TEST_P(ByteTable, UntouchedLinesKeepTheirBytesWhileOthersChange) {
  const TByteCase& c = GetParam();
  Put(ByteCaseFile(c));
  TFormSettings s = Load();
  s.HeapVerify = true;
  s.Actives.push_back(L"C:\\New.dpr");
  Save(s);
  EXPECT_EQ(Disk(), ByteCaseFile(c, "1", "C:\\New.dpr\r\n"));
  EXPECT_EQ(Load(), s);
}

TEST_P(ByteTable, ATextOutsideCodePage932KeepsTheBytesThatAreNoCharacters) {
  const TByteCase& c = GetParam();
  Put(ByteCaseFile(c));
  TFormSettings s = Load();
  s.Actives.push_back(KoreanItem);
  Save(s);
  EXPECT_EQ(Disk(), ByteCaseFileWithKoreanItem(c));
  EXPECT_EQ(Load(), s);
}

INSTANTIATE_TEST_SUITE_P(Files, ByteTable, testing::ValuesIn(ByteCases()),
                         [](const testing::TestParamInfo<TByteCase>& info) { return std::string(info.param.Name); });

TEST_F(SettingsFile, Utf8WithoutAMarkIsSavedAsAnyFileOnceItWouldReadAsCodePage932) {
  // Once the program's own "作" is gone, what is left outside ASCII would read as code page
  // 932: "é" as "ﾃｩ", so it needs UTF-8 with the mark; "通常" as other characters, and code
  // page 932 holds it.
  struct {
    std::string utf8;
    std::wstring text;
    std::string saved;
  } const cases[] = {
      {"Caf\xC3\xA9", L"Café", "\xEF\xBB\xBF[Path]\r\nBootSnd=C:\\a.wav\r\n\r\n[X]\r\nk=Caf\xC3\xA9\r\n\r\n"},
      {"\xE9\x80\x9A\xE5\xB8\xB8", L"通常", "[Path]\r\nBootSnd=C:\\a.wav\r\n\r\n[X]\r\nk=\x92\xCA\x8F\xED\r\n\r\n"},
  };
  for (const auto& c : cases) {
    Put("[Path]\r\nBootSnd=C:\\\xE4\xBD\x9C\r\n\r\n[X]\r\nk=" + c.utf8 + "\r\n\r\n");
    {
      TMemIniFileEx ini(exe, files);
      EXPECT_EQ(ini.ReadString(L"X", L"k", L""), c.text);
      ini.WriteString(L"Path", L"BootSnd", L"C:\\a.wav");
      ini.UpdateFile();
    }
    EXPECT_EQ(Disk(), c.saved);
    EXPECT_EQ(TMemIniFileEx(exe, files).ReadString(L"X", L"k", L""), c.text);
  }
}

TEST_F(SettingsFile, BytesThatAreUtf8AndCodePage932AlikeReadAsCodePage932) {
  Put("[X]\r\nk=Caf\xC3\xA9\r\n\r\n");
  EXPECT_EQ(TMemIniFileEx(exe, files).ReadString(L"X", L"k", L""), L"Caf\xFF83\xFF69");
  TMemIniFileEx(exe, files).UpdateFile();
  EXPECT_EQ(Disk(), "[X]\r\nk=Caf\xC3\xA9\r\n\r\n");
}

TEST_F(SettingsFile, ACharacterWithTwoCodesIsSavedInWindowsOwnCode) {
  // 87 90 (NEC's row 13) and 81 E0 are both "≒"; Windows writes 81 E0, and so does the save.
  Put("[X]\r\nk=\x87\x90\r\n");
  EXPECT_EQ(TMemIniFileEx(exe, files).ReadString(L"X", L"k", L""), L"≒");
  TMemIniFileEx(exe, files).UpdateFile();
  EXPECT_EQ(Disk(), "[X]\r\nk=\x81\xE0\r\n\r\n");
}

TEST_F(SettingsFile, NoValueOrItemCanStartALineOfItsOwn) {
  TFormSettings s = ExampleSettings();
  s.BootSnd = L"a.wav\r\n[Actives]\r\nX";
  s.LastUseIDE = L"Delphi 7\nNP=1";
  s.Actives = {L"通常起動", L"C:\\a.dpr\r\n[Evil]\r\nY", L"C:\\b.dpr\rZ=1", L"\nC:\\c.dpr", L"[X]"};
  Save(s);
  EXPECT_EQ(Disk(), "[DelphiOption]\r\nNP=0\r\nHM=1\r\nHV=0\r\nSplash=0\r\n\r\n"
                    "[BootOption]\r\nActiveItemIndex=1\r\nLastUseIDE=Delphi 7\r\n\r\n"
                    "[Path]\r\nBootSnd=a.wav\r\n\r\n"
                    "[Actives]\r\n" +
                        NormalBootCp932 + "\r\nC:\\a.dpr\r\nC:\\b.dpr\r\n\r\n[X]\r\n\r\n");
  TFormSettings back = s;
  back.BootSnd = L"a.wav";
  back.LastUseIDE = L"Delphi 7";
  // An item that looks like a header still starts a section of its own.
  back.Actives = {L"通常起動", L"C:\\a.dpr", L"C:\\b.dpr"};
  EXPECT_EQ(Load(), back);
}

TEST_F(SettingsFile, NoSectionNameOrKeyCanStartALineOfItsOwn) {
  {
    TMemIniFileEx ini(exe, files);
    ini.WriteString(L"S\r\n[T]", L"k\nx", L"v\r");
    ini.WriteLines(L"A\n[B]", {L"x"}, false);
    ini.UpdateFile();
  }
  EXPECT_EQ(Disk(), "[S]\r\nk=v\r\n\r\n[A]\r\nx\r\n\r\n");
}

TEST_F(SettingsFile, LoadsAnyLineEnding) {
  Put("[Actives]\ra\nb\r\n\r\nc\n\rd");
  EXPECT_EQ(Load().Actives, (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
}

TEST_F(SettingsFile, APairTheTableLacksIsNoDefaultCharacter) {
  // MultiByteToWideChar alone would read 85 40 and 81 20 as one U+30FB each.
  std::wstring text;
  EXPECT_FALSE(AppendCp932Decoded("\x85\x40\x81\x20\x81\x45", files, text));
  EXPECT_EQ(text, L"\xDC85@\xDC81 \x30FB");
}

// Errors, with the text the user sees.
TEST_F(SettingsFile, AFileThatCannotBeReadIsAnError) {
  const std::wstring reason = folder->MakeUnreadable(ini);
  EXPECT_EQ(ErrorOf([&] { Load(); }), CannotRead(ini, reason));
}

TEST_F(SettingsFile, AReadOnlyFileIsRefusedAndStaysAsItWas) {
  Put("[Path]\r\nBootSnd=old\r\n");
  const std::wstring reason = folder->MakeReadOnly(ini);
  EXPECT_EQ(ErrorOf([&] { Save(ExampleSettings()); }), CannotWrite(ini, reason));
  EXPECT_EQ(Disk(), "[Path]\r\nBootSnd=old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
}

TEST_F(SettingsFile, AMissingFolderLoadsDefaultsAndCannotBeSaved) {
  const std::wstring missing = folder->Path(L"gone", L"Quorvane.exe");
  EXPECT_EQ(LoadLikeFormCreate(missing, files), TFormSettings());
  EXPECT_EQ(ErrorOf([&] { SaveLikeFormDestroy(missing, files, TFormSettings()); }),
            CannotWrite(folder->Path(L"gone", L"Quorvane.ini"), folder->NoFolderReason()));
}
} // namespace
