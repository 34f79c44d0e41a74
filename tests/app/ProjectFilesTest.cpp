// Entries whose project file is gone, as the user sees them: grey text in either list once the
// files have been tested off the window's thread, a window that works meanwhile and closes
// with tests still under way; and the full path as a tooltip over a row whose folder is cut.
// With QV_SHOT_DIR set, the greyed rows and the tooltip are saved as screenshots there.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Application.h"
#include "FormSettings.h"
#include "Main.h"
#include "PathParts.h"
#include "ProjectListGestures.h"
#include "ProjectMarks.h"
#include "TextFileSystem.h"
#include "WindowTesting.h"

namespace {
const wchar_t* const Normal = L"通常起動";

// Pixels of the list's row as the screen shows it, right of the picture, in the given colour.
int RowPixelsOf(TListBox* list, int row, COLORREF colour) {
  RECT r{};
  SendMessageW(list->Handle(), LB_GETITEMRECT, WPARAM(row), LPARAM(&r));
  HDC dc = GetDC(list->Handle());
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left + DesignToScreen(18); x < r.right; ++x) n += GetPixel(dc, x, y) == colour;
  ReleaseDC(list->Handle(), dc);
  return n;
}

// The display as it is now, saved by ImageMagick when QV_SHOT_DIR names a folder (Unix path).
void Screenshot(const std::string& name) {
  const char* dir = std::getenv("QV_SHOT_DIR");
  if (!dir || !*dir) return;
  const std::string unix = std::string(dir) + "/" + name + "-" + std::to_string(ScreenPixelsPerInch()) + "dpi.png";
  std::wstring target = L"Z:";
  for (char c : unix) target += c == '/' ? L'\\' : wchar_t(c);
  DeleteFileW(target.c_str());
  // Wine gives no handle to wait on for a Unix program: wait for its file to stop growing.
  std::wstring cmd = L"Z:\\usr\\bin\\import -window root " + std::wstring(unix.begin(), unix.end());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  long long last = -1;
  PumpUntil(
      [&] {
        WIN32_FILE_ATTRIBUTE_DATA a{};
        if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &a)) return false;
        const long long size = a.nFileSizeLow;
        const bool settled = size > 0 && size == last;
        last = size;
        Sleep(300);
        return settled;
      },
      15000);
}

class ProjectFiles : public testing::Test {
protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
    ini = ChangeFileExt(Application().ExeName(), L".ini");
    DeleteFileW(ini.c_str());
    dir = std::filesystem::temp_directory_path() / ("qvfiles" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application().Title = L"Quorvane";
  }
  void TearDown() override {
    if (Quorvane) Application().DestroyForms();
    Quorvane = nullptr;
    DeleteFileW(ini.c_str());
    std::filesystem::remove_all(dir);
  }
  // count entries, every odd one's file missing; entry i is list row i.
  void WriteProjects(int count) {
    TFormSettings s;
    for (int i = 1; i <= count; ++i) {
      const std::wstring path = (dir / (L"Project" + std::to_wstring(i) + L".dpr")).wstring();
      if (i % 2 == 0) CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      s.Actives.push_back(path);
    }
    TWin32TextFileSystem files;
    TMemIniFileEx file(ini, files);
    s.Save(file);
  }
  void Open() {
    Application().CreateForm(Quorvane);
    Quorvane->Show();
  }

  std::wstring ini;
  std::filesystem::path dir;
};

TEST_F(ProjectFiles, TenThousandEntriesHalfMissingEndUpGreyAndTheWindowWorksMeanwhile) {
  const int count = 10000;
  WriteProjects(count);
  Open();
  TListBox* list = Quorvane->ActiveProjects;
  ASSERT_EQ(list->Count(), count + 1);
  // The window paints and takes a selection while the tests run.
  list->SetItemIndex(0);
  SendMessageW(list->Handle(), LB_SETTOPINDEX, WPARAM(count / 2), 0);
  UpdateWindow(list->Handle());
  EXPECT_TRUE(Quorvane->ProjectMarks().Pending()) << "the window waited for every file";
  ASSERT_TRUE(PumpUntil([] { return !Quorvane->ProjectMarks().Pending(); }, 60000));
  int wrong = 0;
  for (int i = 1; i <= count; ++i) wrong += Quorvane->ProjectMarks().Missing(list->Item(i)) != (i % 2 == 1);
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(Quorvane->ProjectMarks().Missing(Normal));

  // On the screen: the rows in sight, grey where the file is gone, in the window's text
  // colour where it is there; a selected row keeps the highlight colours.
  list->SetItemIndex(count / 2 + 3);
  PumpFor(200);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), text = GetSysColor(COLOR_WINDOWTEXT);
  const int visible = list->ClientHeight() / int(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GE(visible, 4);
  for (int row = count / 2; row < count / 2 + visible; ++row) {
    SCOPED_TRACE(row);
    const bool selected = row == count / 2 + 3, missing = row % 2 == 1;
    const COLORREF shown = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : missing ? grey : text;
    EXPECT_GT(RowPixelsOf(list, row, shown), 20);
    if (!selected) {
      EXPECT_EQ(RowPixelsOf(list, row, missing ? text : grey), 0);
    }
  }
  Screenshot("missing-projects");
}

// The history is tested as well, again whenever the version switches, and an entry added to
// the projects in progress is tested as it comes.
TEST_F(ProjectFiles, HistoryAndAddedEntriesAreTestedToo) {
  const std::wstring present = (dir / L"Here.dpr").wstring(), gone = (dir / L"Gone.dpr").wstring();
  CloseHandle(CreateFileW(present.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\7.0\\Closed Projects", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring v0 = L"0,'" + gone + L"',1", v1 = L"0,'" + present + L"',1";
  RegSetValueExW(key, L"File_0", 0, REG_SZ, reinterpret_cast<const BYTE*>(v0.c_str()), DWORD(v0.size() * 2 + 2));
  RegSetValueExW(key, L"File_1", 0, REG_SZ, reinterpret_cast<const BYTE*>(v1.c_str()), DWORD(v1.size() * 2 + 2));
  RegCloseKey(key);
  Open();
  ASSERT_EQ(Quorvane->HistoryProjects->Count(), 2);
  ASSERT_TRUE(PumpUntil([] { return !Quorvane->ProjectMarks().Pending(); }));
  EXPECT_TRUE(Quorvane->ProjectMarks().Missing(gone));
  EXPECT_FALSE(Quorvane->ProjectMarks().Missing(present));

  // The file comes back: the next switch of the version tests it again.
  CloseHandle(CreateFileW(gone.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  Quorvane->IDEVersionClick(Quorvane);
  ASSERT_TRUE(PumpUntil([&] { return !Quorvane->ProjectMarks().Missing(gone); }));
  // And goes again: adding it to the projects in progress tests it again.
  DeleteFileW(gone.c_str());
  Quorvane->HistoryProjects->SetItemIndex(0);
  Quorvane->AddProjectActiveClick(Quorvane);
  ASSERT_TRUE(PumpUntil([&] { return Quorvane->ProjectMarks().Missing(gone); }));
}

// The window closes while thousands of tests are still to come, some answers already posted
// to it: nothing waits, nothing reaches the gone window, and the next window works.
TEST_F(ProjectFiles, AnswersAfterTheWindowIsGoneDoNoHarm) {
  WriteProjects(6000);
  Open();
  const std::wstring first = Quorvane->ActiveProjects->Item(1);
  ASSERT_TRUE(PumpUntil([&] { return Quorvane->ProjectMarks().Missing(first); }, 20000));
  ASSERT_TRUE(Quorvane->ProjectMarks().Pending());
  const DWORD start = GetTickCount();
  Application().DestroyForms();
  Quorvane = nullptr;
  EXPECT_LT(GetTickCount() - start, 3000u);
  PumpFor(1000);
  DeleteFileW(ini.c_str());
  WriteProjects(3);
  Open();
  ASSERT_TRUE(PumpUntil([] { return !Quorvane->ProjectMarks().Pending(); }));
  EXPECT_TRUE(Quorvane->ProjectMarks().Missing(Quorvane->ActiveProjects->Item(3)));
  EXPECT_FALSE(Quorvane->ProjectMarks().Missing(Quorvane->ActiveProjects->Item(2)));
}

// The visible tooltip showing a tool of the list, if any, and its text. (The system makes the
// list's top-level window the tooltip's owner.)
HWND ShownTip(HWND list, std::wstring& text) {
  for (HWND w = FindWindowW(TOOLTIPS_CLASSW, nullptr); w; w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
    wchar_t buffer[1024] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.lpszText = buffer;
    if (!IsWindowVisible(w) || !SendMessageW(w, TTM_GETCURRENTTOOLW, 0, LPARAM(&ti)) || ti.hwnd != list) continue;
    text = buffer;
    return w;
  }
  return nullptr;
}

// The text a tip shows, its line breaks taken out.
std::wstring Unbroken(std::wstring text) {
  for (size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) text.erase(at, 2);
  return text;
}

// A real mouse resting on a row whose folder was shortened shows the full path, in lines that
// keep it within the screen, a folder of hundreds of characters without a blank too; on a row
// that shows in full, none.
TEST_F(ProjectFiles, TheFullPathShowsOverARowWhoseFolderIsShortened) {
  std::wstring longFolder = dir.wstring();
  for (int i = 0; i < 8; ++i) longFolder += L"\\A rather long folder name " + std::to_wstring(i);
  const std::wstring longPath = longFolder + L"\\Long&Tool.dpr", shortPath = L"C:\\Work\\Short.dpr";
  std::wstring unbroken = L"C:\\Work";
  while (unbroken.size() < 390) unbroken += L"\\LongFolderNameWithoutBlanks" + std::to_wstring(unbroken.size());
  unbroken += L"\\App.dpr";
  TFormSettings s;
  s.Actives = {Normal, longPath, shortPath, (dir / L"Missing.dpr").wstring(), unbroken};
  {
    TWin32TextFileSystem files;
    TMemIniFileEx file(ini, files);
    s.Save(file);
  }
  Open();
  TListBox* list = Quorvane->ActiveProjects;
  ASSERT_TRUE(PumpUntil([] { return !Quorvane->ProjectMarks().Pending(); }));
  EXPECT_EQ(Quorvane->ProjectListGestures().Hint(list, 1), longPath);
  EXPECT_EQ(Quorvane->ProjectListGestures().Hint(list, 3), L"");
  EXPECT_EQ(Quorvane->ProjectListGestures().Hint(list, 0), L"");

  auto rowPoint = [&](int row) {
    RECT r{};
    SendMessageW(list->Handle(), LB_GETITEMRECT, WPARAM(row), LPARAM(&r));
    POINT p{r.left + 60, (r.top + r.bottom) / 2};
    ClientToScreen(list->Handle(), &p);
    return p;
  };
  auto moveTo = [](POINT p) {
    return Xdotool(L"key shift mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y - 3) + L" sleep 0.1 " +
                   L"mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y));
  };
  std::wstring text;
  ASSERT_TRUE(moveTo(rowPoint(1)));
  ASSERT_TRUE(PumpUntil([&] { return ShownTip(list->Handle(), text) != nullptr; }, 8000));
  EXPECT_EQ(Unbroken(text), longPath);
  Screenshot("project-tooltip");
  ASSERT_TRUE(moveTo(rowPoint(4)));
  HWND tip = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (tip = ShownTip(list->Handle(), text)) != nullptr && text.size() > 390; }, 8000));
  EXPECT_EQ(Unbroken(text), unbroken);
  EXPECT_NE(text.find(L"\\\r\n"), std::wstring::npos) << "broken after a path separator";
  RECT shown{}, work{};
  GetWindowRect(tip, &shown);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(shown.left >= work.left && shown.right <= work.right && shown.top >= work.top &&
              shown.bottom <= work.bottom)
      << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom;
  Screenshot("project-tooltip-long-folder");
  ASSERT_TRUE(moveTo(rowPoint(2)));
  EXPECT_TRUE(PumpUntil([&] { return ShownTip(list->Handle(), text) == nullptr; }, 3000));
  PumpFor(1500);
  EXPECT_EQ(ShownTip(list->Handle(), text), nullptr) << testing::PrintToString(text);
  // Back on the long row, the tip comes again.
  ASSERT_TRUE(moveTo(rowPoint(1)));
  EXPECT_TRUE(PumpUntil([&] { return ShownTip(list->Handle(), text) != nullptr; }, 8000));
  Xdotool(L"mousemove 0 0");
}

// The list scrolls by keys (End) under a resting mouse: the tip over the row that was there
// goes at once, instead of staying over another row until the mouse moves.
TEST_F(ProjectFiles, ATooltipGoesWhenTheListScrollsUnderIt) {
  std::wstring longFolder = dir.wstring();
  for (int i = 0; i < 8; ++i) longFolder += L"\\A rather long folder name " + std::to_wstring(i);
  TFormSettings s;
  s.Actives = {Normal};
  for (int i = 0; i < 60; ++i) s.Actives.push_back(longFolder + L"\\Tool" + std::to_wstring(i) + L".dpr");
  {
    TWin32TextFileSystem files;
    TMemIniFileEx file(ini, files);
    s.Save(file);
  }
  Open();
  TListBox* list = Quorvane->ActiveProjects;
  RECT r = list->ItemRect(1);
  POINT p{r.left + 60, (r.top + r.bottom) / 2};
  ClientToScreen(list->Handle(), &p);
  ASSERT_TRUE(Xdotool(L"key shift mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y - 3) +
                      L" sleep 0.1 mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y)));
  std::wstring text;
  ASSERT_TRUE(PumpUntil([&] { return ShownTip(list->Handle(), text) != nullptr; }, 8000));
  SendMessageW(list->Handle(), WM_KEYDOWN, VK_END, 0x014F0001);
  SendMessageW(list->Handle(), WM_KEYUP, VK_END, 0xC14F0001);
  ASSERT_GT(list->TopIndex(), 1);
  EXPECT_TRUE(PumpUntil([&] { return ShownTip(list->Handle(), text) == nullptr; }, 1000))
      << "the tip stayed over another row: " << testing::PrintToString(text);
  Xdotool(L"mousemove 0 0");
}
} // namespace
