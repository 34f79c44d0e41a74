// The start-up watch in process: the main window's boot sound and Tag, a window of the IDE's
// class made here, and a recorder in place of the sound player; and the player itself.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "Application.h"
#include "Errors.h"
#include "Main.h"
#include "PathParts.h"
#include "ScopedWin.h"
#include "WindowTesting.h"
#include "stdMedia.h"

namespace {
struct TPlayed {
  std::wstring file;
  bool wait;
};
std::vector<TPlayed> Played;

// Reports failure, as a sound that cannot be played does.
bool Record(const std::wstring& file, bool wait) {
  Played.push_back({file, wait});
  return false;
}

class Watch : public testing::Test {
protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi");
    // No boot sound kept from an earlier test's close.
    DeleteFileW(Ini().c_str());
    Application().CreateForm(Quorvane);
    Quorvane->PlayBootSound = Record;
    Played.clear();
  }
  void TearDown() override {
    Application().DestroyForms();
    Quorvane = nullptr;
    DeleteFileW(Ini().c_str());
  }
  static std::wstring Ini() { return ChangeFileExt(Application().ExeName(), L".ini"); }
  // One poll cycle; the flag starts the other way round, to show that the watcher writes it.
  static bool Cycle(std::uint32_t elapsed, bool stopBefore = true) {
    bool stop = stopBefore;
    WatchIdeStartup(L"\"C:\\D7\\delphi32.exe\"", elapsed, PROCESS_INFORMATION{}, stop);
    return stop;
  }
};

TEST_F(Watch, BootSoundStartsOnceInTheFirstCycleAfter200Ms) {
  Quorvane->BootSound->SetText(L"C:\\Sounds\\起動 音.wav");
  Cycle(0);
  Cycle(200);
  EXPECT_TRUE(Played.empty()) << "200 ms is not more than 200";
  EXPECT_EQ(Quorvane->Tag, 0);

  Cycle(201);
  ASSERT_EQ(Played.size(), 1u);
  EXPECT_EQ(Played[0].file, L"C:\\Sounds\\起動 音.wav");
  EXPECT_FALSE(Played[0].wait) << "the launcher does not wait for the sound";
  EXPECT_EQ(Quorvane->Tag, 1);

  // The sound failed, and is still not tried again.
  Cycle(1000);
  Cycle(0xFFFFFFFFu);
  EXPECT_EQ(Played.size(), 1u);
}

TEST_F(Watch, NoBootSoundWithoutAFile) {
  Cycle(1000);
  Cycle(2000);
  EXPECT_TRUE(Played.empty());
  EXPECT_EQ(Quorvane->Tag, 0);
}

LRESULT CALLBACK IdeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

TEST_F(Watch, StopFollowsTheVisibilityOfTheIdesWindow) {
  ASSERT_EQ(FindWindowW(L"TAppBuilder", nullptr), nullptr) << "an IDE window left by another test";
  EXPECT_FALSE(Cycle(1000)) << "no IDE window";

  WNDCLASSW wc{};
  wc.lpfnWndProc = IdeProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TAppBuilder";
  RegisterClassW(&wc);
  const TScopedWindow ide(CreateWindowExW(0, L"TAppBuilder", L"Delphi 7", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr,
                                          nullptr, wc.hInstance, nullptr));
  ASSERT_TRUE(ide);
  EXPECT_FALSE(Cycle(2000)) << "hidden";
  ShowWindow(ide.get(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(Cycle(3000, false)) << "visible";
  // A new IDE's main window, created hidden, comes first in the z-order.
  const TScopedWindow newer(CreateWindowExW(0, L"TAppBuilder", L"Delphi 7", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100,
                                            nullptr, nullptr, wc.hInstance, nullptr));
  ASSERT_EQ(FindWindowW(L"TAppBuilder", nullptr), newer.get());
  EXPECT_TRUE(Cycle(4000, false)) << "one visible among several";
  ShowWindow(ide.get(), SW_HIDE);
  EXPECT_FALSE(Cycle(5000)) << "all hidden";
}

// The pointer a control asks for when the mouse moves over it.
HCURSOR PointerDuringTheWait = nullptr;

TEST_F(Watch, ThePointerShowsTheStartUntilTheWaitEnds) {
  // A program that ends at once: one cycle of the wait, whose pump runs the timer.
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\Delphi7", 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring app = L"C:\\windows\\system32\\hostname.exe";
  RegSetValueExW(key, L"App", 0, REG_SZ, reinterpret_cast<const BYTE*>(app.c_str()), DWORD((app.size() + 1) * 2));
  RegCloseKey(key);
  Quorvane->IDEVersion->SetItems({L"Delphi7"});
  Quorvane->IDEVersion->SetItemIndex(0);
  Quorvane->IDEVersionClick(Quorvane);
  Quorvane->Show();
  const HWND list = Quorvane->ActiveProjects->Handle();
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), starting = LoadCursorW(nullptr, IDC_APPSTARTING);
  ASSERT_EQ(PointerOver(list), arrow);

  PointerDuringTheWait = nullptr;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
    KillTimer(nullptr, id);
    PointerDuringTheWait = PointerOver(Quorvane->ActiveProjects->Handle());
  });
  ASSERT_NE(timer, 0u);
  // The program ended without a window of the IDE's: told, and the window stays.
  EXPECT_THROW(Quorvane->BootClick(Quorvane), Exception);
  KillTimer(nullptr, timer);
  EXPECT_EQ(PointerDuringTheWait, starting);
  EXPECT_EQ(PointerOver(list), arrow);
}

// One second of silence, 8 kHz, 8 bits, mono.
void WriteSilence(const std::wstring& path) {
  const DWORD samples = 8000;
  const struct {
    char riff[4];
    DWORD size;
    char wave[4], fmt[4];
    DWORD fmtSize;
    WORD format, channels;
    DWORD rate, bytesPerSecond;
    WORD align, bits;
    char data[4];
    DWORD dataSize;
  } header{{'R', 'I', 'F', 'F'}, 36 + samples, {'W', 'A', 'V', 'E'}, {'f', 'm', 't', ' '}, 16, 1, 1, 8000, 8000, 1, 8,
           {'d', 'a', 't', 'a'}, samples};
  const std::string silence(samples, char(0x80));
  const TScopedFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written;
  WriteFile(f.get(), &header, sizeof header, &written, nullptr);
  WriteFile(f.get(), silence.data(), samples, &written, nullptr);
}

TEST(PlayWave, ASoundStillPlayingIsNotCutOff) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring wav = std::wstring(temp) + L"起動音 " + std::to_wstring(GetCurrentProcessId()) + L".wav";
  WriteSilence(wav);
  EXPECT_TRUE(PlayWave(wav, false));
  EXPECT_FALSE(PlayWave(wav, false)) << "the first second of silence was cut off";
  PlaySoundW(nullptr, nullptr, 0);
  DeleteFileW(wav.c_str());
}
} // namespace
