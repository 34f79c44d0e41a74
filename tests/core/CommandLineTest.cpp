#include <gtest/gtest.h>

#include "CommandLine.h"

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
