// Which argument of the program's command line is the version and which the project.
#include <gtest/gtest.h>

#include "StartArguments.h"

namespace {
struct TArgumentsRow {
  const char* name;
  const wchar_t* commandLine;
  const wchar_t* version;
  const wchar_t* project;
  friend void PrintTo(const TArgumentsRow& r, std::ostream* os) { *os << r.name; }
};

class ArgumentsTable : public testing::TestWithParam<TArgumentsRow> {};

// Installed: "7.0" and "Delphi 5"; the files that exist: C:\Work\A.dpr and a relative Old.
TEST_P(ArgumentsTable, TellsTheVersionFromTheProject) {
  const TArgumentsRow& row = GetParam();
  const auto exists = [](const std::wstring& f) { return f == L"C:\\Work\\A.dpr" || f == L"Old"; };
  EXPECT_EQ(SplitStartArguments(row.commandLine, {L"7.0", L"Delphi 5"}, exists),
            (TStartArguments{row.version, row.project}));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentsTable,
    testing::Values(
        TArgumentsRow{"None", L"\"C:\\Program Files\\Quorvane.exe\"", L"", L""},
        TArgumentsRow{"VersionOnly", L"Quorvane.exe 7.0", L"7.0", L""},
        TArgumentsRow{"VersionInOtherCase", L"Quorvane.exe \"delphi 5\"", L"delphi 5", L""},
        TArgumentsRow{"ProjectOnly", L"Quorvane.exe C:\\Work\\A.dpr", L"", L"C:\\Work\\A.dpr"},
        TArgumentsRow{"Both", L"Quorvane.exe 7.0 C:\\Work\\A.dpr", L"7.0", L"C:\\Work\\A.dpr"},
        TArgumentsRow{"BothQuotedWithBlanksAndJapanese", L"Quorvane.exe \"Delphi 5\" \"C:\\作業 中\\新 規.dpr\"",
                      L"Delphi 5", L"C:\\作業 中\\新 規.dpr"},
        // A version the next start no longer has still asks for that version.
        TArgumentsRow{"UninstalledVersionBeforeAProject", L"Quorvane.exe 6.0 \"C:\\New Dir\\N.dpr\"", L"6.0",
                      L"C:\\New Dir\\N.dpr"},
        TArgumentsRow{"MissingProjectWithAFolder", L"Quorvane.exe \"C:\\Gone\\G.dpr\"", L"", L"C:\\Gone\\G.dpr"},
        TArgumentsRow{"MissingProjectByItsExtension", L"Quorvane.exe Gone.DPK", L"", L"Gone.DPK"},
        TArgumentsRow{"MissingLaterProjectByItsExtension", L"Quorvane.exe Gone.dproj", L"", L"Gone.dproj"},
        TArgumentsRow{"MissingLaterGroupByItsExtension", L"Quorvane.exe Gone.GroupProj", L"", L"Gone.GroupProj"},
        TArgumentsRow{"LaterVersionBeforeAProject", L"Quorvane.exe \"Delphi 12 (23.0)\" C:\\Work\\App.dproj",
                      L"Delphi 12 (23.0)", L"C:\\Work\\App.dproj"},
        TArgumentsRow{"ExistingFileWithoutFolder", L"Quorvane.exe Old", L"", L"Old"},
        // An uninstalled version that is also no file: as before, no version is picked.
        TArgumentsRow{"UnknownVersionThatIsNoFile", L"Quorvane.exe 6.0", L"6.0", L""},
        TArgumentsRow{"UnknownNameWithBlanks", L"Quorvane.exe \"Delphi 4\"", L"Delphi 4", L""},
        TArgumentsRow{"EmptyQuotes", L"Quorvane.exe \"\"", L"", L""}),
    [](const testing::TestParamInfo<TArgumentsRow>& info) { return std::string(info.param.name); });

TEST(StartArguments, AskForAFileOnlyWhenTheArgumentNamesNoVersion) {
  int asked = 0;
  const auto exists = [&](const std::wstring&) { return ++asked, true; };
  EXPECT_EQ(SplitStartArguments(L"q.exe 7.0", {L"7.0"}, exists), (TStartArguments{L"7.0", L""}));
  EXPECT_EQ(SplitStartArguments(L"q.exe 7.0 a.dpr", {L"7.0"}, exists), (TStartArguments{L"7.0", L"a.dpr"}));
  EXPECT_EQ(asked, 0);
}
} // namespace
