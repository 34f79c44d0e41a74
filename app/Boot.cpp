// Starting the IDE from the main window's state, and watching it start.
#include <cwchar>
#include <utility>

#include "Application.h"
#include "Errors.h"
#include "FileSystem.h"
#include "LaunchPlan.h"
#include "StartedIde.h"
#include "Main.h"
#include "ScreenCursor.h"
#include "ProjectVersions.h"
#include "Splash.h"
#include "SystemError.h"
#include "stdVCLCtrl.h"

namespace {
// The class of the IDE's main window.
const wchar_t* const IdeWindowClass = L"TAppBuilder";

// Whether any window of the IDE's class is visible. Not only the first one FindWindow returns:
// a new IDE's hidden main window comes before one that an IDE already running shows.
bool IdeWindowShown() {
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, IdeWindowClass, nullptr)) != nullptr;)
    if (IsWindowVisible(w)) return true;
  return false;
}

// Small codes are the program's own; large ones are the system's status codes of a crash,
// which are read in hexadecimal.
std::wstring ExitCodeText(unsigned long code) {
  if (code <= 0xFFFF) return L"終了コード: " + std::to_wstring(code);
  wchar_t hex[16];
  swprintf(hex, 16, L"0x%08lX", code);
  return L"終了コード: " + std::wstring(hex);
}

// Sets a flag for the scope, so that a handler entered again from the wait's message pump can
// tell that it is.
class TBusy {
public:
  explicit TBusy(bool& flag) : flag_(flag) { flag_ = true; }
  ~TBusy() { flag_ = false; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  bool& flag_;
};
} // namespace

void TQuorvane::BootClick(TObject*) {
  // The wait below pumps messages, so Boot or Enter can come again meanwhile: one launch at
  // a time.
  if (booting_) return;
  const TBusy busy(booting_);

  TLaunchState state;
  state.ShowHeapMemory = ShowHeapMemory->Checked();
  state.HeapVerify = HeapVerify->Checked();
  state.NoProject = NoProject->Checked();
  state.Splash = SplashScreen->ItemIndex();
  state.HistoryPage = PageControl->ActivePage() == HistoryBoot;
  state.Project = ListSelectedText(state.HistoryPage ? *HistoryProjects : *ActiveProjects);
  state.NormalBootItem = ActiveProjects->ItemIndex() == 0;
  state.SplashFileExists = FileExists(ExeDir + L"Splash.bmp");
  state.IdeRunning = FindWindowW(IdeWindowClass, nullptr) != nullptr;
  const TLaunchPlan plan = PlanLaunch(state);
  // Read before the wait, whose message pump lets the user choose another version meanwhile.
  const std::wstring version = IDEVersion->Text();
  const bool activeEntry = !state.HistoryPage && !state.NormalBootItem;

  // The radio group shows the settled choice, and the window's save keeps it.
  if (plan.Splash != state.Splash) SplashScreen->SetItemIndex(plan.Splash);
  if (plan.ShowSplash) {
    Application().CreateForm(ShowSplash);
    ShowSplash->Show();
    // The runner's first cycle handles no message for up to a second.
    ShowSplash->Update();
  }

  IdeExitCode.reset();
  // The wait handles messages, and a version chosen meanwhile sets IdeAppPath anew: what the
  // messages name is what was started.
  const std::unique_ptr<TStartedIde> early = std::move(StartedIde);
  const std::wstring program = early ? early->Program : IdeAppPath, noProgram = NoProgramText();
  bool started = true;
  DWORD error = 0;
  {
    const TScreenCursor starting(IDC_APPSTARTING);
    if (early)
      WaitForSpawned(early->Program, early->Parameters, early->Info, wmPoll, WatchIdeStartup);
    else
      started = SpawnAndWait(program, plan.Parameters, SW_SHOW, wmPoll, WatchIdeStartup);
    error = GetLastError();
  }

  if (ShowSplash) std::exchange(ShowSplash, nullptr)->Release();
  // Nothing was started, or what started ended without showing a window: say why and stay
  // open, so that another version can be chosen.
  if (!started) {
    if (program.empty()) throw Exception(L"IDE を起動できません: " + noProgram);
    throw Exception(L"IDE を起動できません: " + program + L"\n" + SystemErrorText(error));
  }
  if (IdeExitCode) throw Exception(L"IDE が起動中に終了しました: " + program + L"\n" + ExitCodeText(*IdeExitCode));
  if (activeEntry) Versions->Started(state.Project, version);
  Close();
}

void WatchIdeStartup(const std::wstring&, std::uint32_t elapsed, const PROCESS_INFORMATION& info, bool& stop) {
  if (elapsed > 200 && Quorvane->Tag == 0) {
    const std::wstring sound = Quorvane->BootSound->Text();
    if (!sound.empty()) {
      // Marked whether or not it plays: a sound that failed is not tried again.
      Quorvane->PlayBootSound(sound, false);
      Quorvane->Tag = 1;
    }
  }
  stop = IdeWindowShown();
  // An IDE that ends before a window of the IDE shows did not start. One that hands over to an
  // IDE already running ends too, but that one's window is visible then.
  DWORD code = 0;
  if (stop)
    Quorvane->IdeExitCode.reset();
  else if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(info.hProcess, &code))
    Quorvane->IdeExitCode = code;
}
