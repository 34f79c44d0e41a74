#include <gtest/gtest.h>

#include "PathParts.h"

namespace {
struct Parts {
  const wchar_t* path;
  const wchar_t* name;
  const wchar_t* folder;
  const wchar_t* ext;
  friend void PrintTo(const Parts& p, std::ostream* os) { *os << testing::PrintToString(std::wstring(p.path)); }
};

class PathPartsTable : public testing::TestWithParam<Parts> {};

TEST_P(PathPartsTable, NameFolderAndExtension) {
  const auto& p = GetParam();
  EXPECT_EQ(ExtractFileName(p.path), p.name) << p.path;
  EXPECT_EQ(ExtractFolder(p.path), p.folder) << p.path;
  EXPECT_EQ(ExtractFileExt(p.path), p.ext) << p.path;
}

INSTANTIATE_TEST_SUITE_P(Paths, PathPartsTable,
                         testing::Values(Parts{L"C:\\Work\\Tool\\Tool.dpr", L"Tool.dpr", L"C:\\Work\\Tool", L".dpr"},
                                         Parts{L"C:\\Program Files\\Borland\\Delphi7\\Bin\\delphi32.exe",
                                               L"delphi32.exe", L"C:\\Program Files\\Borland\\Delphi7\\Bin", L".exe"},
                                         Parts{L"C:\\Tool.dpr", L"Tool.dpr", L"C:\\", L".dpr"},
                                         Parts{L"C:Tool.dpr", L"Tool.dpr", L"C:", L".dpr"},
                                         Parts{L"Tool.dpr", L"Tool.dpr", L"", L".dpr"}, Parts{L"", L"", L"", L""},
                                         Parts{L"\\\\server\\share\\a.bpg", L"a.bpg", L"\\\\server\\share", L".bpg"},
                                         Parts{L"C:\\Work\\\\a.dpk", L"a.dpk", L"C:\\Work\\\\", L".dpk"},
                                         Parts{L"\\a.dpr", L"a.dpr", L"", L".dpr"},
                                         Parts{L"C:\\my.dir\\Makefile", L"Makefile", L"C:\\my.dir", L""},
                                         Parts{L"C:\\Work\\A&B.DPR", L"A&B.DPR", L"C:\\Work", L".DPR"}));

TEST(ExeDir, EndsInExactlyOneDelimiter) {
  EXPECT_EQ(ExeDirOf(L"C:\\Quorvane.exe"), L"C:\\");
  EXPECT_EQ(ExeDirOf(L"D:\\Tools\\Quorvane.exe"), L"D:\\Tools\\");
}

TEST(ChangeFileExt, ReplacesOnlyTheNamesLastExtension) {
  EXPECT_EQ(ChangeFileExt(L"D:\\Tools\\Quorvane.exe", L".hlp"), L"D:\\Tools\\Quorvane.hlp");
  EXPECT_EQ(ChangeFileExt(L"C:\\x\\a.b.exe", L".hlp"), L"C:\\x\\a.b.hlp");
  EXPECT_EQ(ChangeFileExt(L"C:\\my.dir\\prog", L".ini"), L"C:\\my.dir\\prog.ini");
  EXPECT_EQ(ChangeFileExt(L"C:\\Quorvane.exe", L".ini"), L"C:\\Quorvane.ini");
}

TEST(ParentFolder, TheFolderAboveKeepsTheRootsDelimiter) {
  EXPECT_EQ(ParentFolder(L"C:\\Work\\Tool"), L"C:\\Work");
  EXPECT_EQ(ParentFolder(L"C:\\Work\\Tool\\"), L"C:\\Work");
  EXPECT_EQ(ParentFolder(L"C:\\Work"), L"C:\\");
  EXPECT_EQ(ParentFolder(L"C:\\"), L"C:\\");
  EXPECT_EQ(ParentFolder(L"\\\\server\\share\\dir"), L"\\\\server\\share");
  EXPECT_EQ(ParentFolder(L"Tool"), L"Tool");
}

TEST(SameTextAscii, IgnoresTheCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(SameTextAscii(L"DelphiOption", L"delphiOPTION"));
  EXPECT_FALSE(SameTextAscii(L"ａ", L"Ａ")); // full-width letters are not ASCII
  EXPECT_FALSE(SameTextAscii(L"NP", L"NPX"));
}
} // namespace
