// The built-in help as the user reads it: what the window offers beyond its buttons (the
// context menu, type-to-find, drops, the grey rows, the one window), and a body that scrolls
// down only.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Application.h"
#include "HelpWindow.h"

namespace {
TEST(BuiltInHelp, NamesWhatTheListsDoBeyondTheirButtons) {
  const std::wstring text = BuiltInHelpText(L"C:\\Tools\\Quorvane.exe", L"C:\\Tools\\Quorvane.ini");
  for (const wchar_t* part : {L"右クリック", L"Shift+F10", L"ファイル名の先頭", L"ドロップ", L"灰色",
                              L"ウィンドウは一つ", L"ツールチップ"})
    EXPECT_NE(text.find(part), std::wstring::npos) << "missing: " << testing::PrintToString(std::wstring(part));
}

TEST(BuiltInHelp, TheCommandLineShowsBothForms) {
  const std::wstring text = BuiltInHelpText(L"C:\\Tools\\Quorvane.exe", L"C:\\Tools\\Quorvane.ini");
  for (const wchar_t* form : {L"Quorvane.exe [バージョン]\r\n", L"Quorvane.exe [バージョン] プロジェクト"})
    EXPECT_NE(text.find(form), std::wstring::npos) << "missing: " << testing::PrintToString(std::wstring(form));
}

TEST(BuiltInHelp, NamesTheIdesFoundAndHowTheirVersionsAreNamed) {
  const std::wstring text = BuiltInHelpText(L"C:\\Tools\\Quorvane.exe", L"C:\\Tools\\Quorvane.ini");
  for (const wchar_t* part : {L"Software\\Borland\\Delphi", L"Software\\Borland\\BDS", L"Software\\CodeGear\\BDS",
                              L"Software\\Embarcadero\\BDS", L"Delphi 12 (23.0)", L".dproj", L".groupproj"})
    EXPECT_NE(text.find(part), std::wstring::npos) << "missing: " << testing::PrintToString(std::wstring(part));
}

TEST(BuiltInHelp, TheBodyHasNoSidewaysScrollBar) {
  Application().Title = L"Quorvane";
  auto help = std::make_unique<TQuorvaneHelp>();
  help->Create();
  help->Show();
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(help->Body->Handle(), OBJID_HSCROLL, &bar));
  EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  help->Destroying();
}
} // namespace
