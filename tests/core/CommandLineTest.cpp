#include <gtest/gtest.h>

#include <random>

#include "CommandLine.h"
#include "LaunchPlan.h"

TEST(ParamStr, BlanksSeparateAndQuotesGroup) {
  const std::wstring line = L"\"C:\\Program Files\\Quorvane.exe\"  7.0 \"Delphi 5\" a\"b c\"d\t";
  EXPECT_EQ(ParamStr(line, 0), L"C:\\Program Files\\Quorvane.exe");
  EXPECT_EQ(ParamStr(line, 1), L"7.0");
  EXPECT_EQ(ParamStr(line, 2), L"Delphi 5");
  EXPECT_EQ(ParamStr(line, 3), L"ab cd");
  EXPECT_EQ(ParamStr(line, 4), L"");
  EXPECT_EQ(ParamStr(L"Quorvane.exe", 1), L"");
  EXPECT_EQ(ParamStr(L"q.exe \"\"", 1), L"");
}

TEST(ParamList, TheArgumentsAfterTheProgramsName) {
  EXPECT_EQ(ParamList(L"\"C:\\Program Files\\Quorvane.exe\"  7.0 \"C:\\New Dir\\N.dpr\" \"\""),
            (std::vector<std::wstring>{L"7.0", L"C:\\New Dir\\N.dpr", L""}));
  EXPECT_EQ(ParamList(L"Quorvane.exe  "), std::vector<std::wstring>{});
  EXPECT_EQ(ParamList(L""), std::vector<std::wstring>{});
}

// What QuotedArgument writes, the reader reads back as it was: whatever the text holds.
TEST(QuotedArgument, ReadsBackAsWrittenForAnyText) {
  const std::vector<std::wstring> texts = {L"",      L"\"",         L"\"\"",      L"a\"b",     L"\"a b\"", L"a\" b",
                                           L"x\"",   L"C:\\Dir\\", L" \t ",       L"\"\"\" \"", L"作業\"中",
                                           L"C:\\P F\\a.dpr"};
  for (const std::wstring& version : texts)
    for (const std::wstring& project : texts)
      EXPECT_EQ(ParamList(L"Quorvane.exe " + QuotedArgument(version) + L" " + QuotedArgument(project)),
                (std::vector<std::wstring>{version, project}))
          << testing::PrintToString(QuotedArgument(version) + L" " + QuotedArgument(project));

  std::mt19937 random(29);
  const std::wstring alphabet = std::wstring(L"a \"\t\\あ,") + L'\0';
  for (int n = 0; n < 20000; ++n) {
    std::vector<std::wstring> args(1 + random() % 3);
    std::wstring line = L"q.exe";
    for (std::wstring& a : args) {
      for (size_t i = random() % 8; i > 0; --i) a += alphabet[random() % alphabet.size()];
      line += L" " + QuotedArgument(a);
    }
    ASSERT_EQ(ParamList(line), args) << testing::PrintToString(line);
  }
}
