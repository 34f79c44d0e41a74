// Starting the IDE from the main window's state, and watching it start.
#include "Application.h"
#include "FileSystem.h"
#include "Launch.h"
#include "Main.h"
#include "stdVCLCtrl.h"

namespace {
// Sets the window's launch for the scope, so that a handler entered again from the wait's
// message pump can tell that one waits.
class TBusy {
public:
  TBusy(TLaunch*& current, TLaunch& launch) : current_(current) { current_ = &launch; }
  ~TBusy() { current_ = nullptr; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  TLaunch*& current_;
};
} // namespace

TLaunchInput TQuorvane::LaunchInput() const {
  TLaunchInput in;
  in.Options = LaunchOptions();
  TLaunchRequest& r = in.Request;
  r.HistoryPage = PageControl->ActivePage() == HistoryBoot;
  r.Project = ListSelectedText(r.HistoryPage ? *HistoryProjects : *ActiveProjects);
  r.NormalBootItem = ActiveProjects->ItemIndex() == 0;
  // The selected version's program is the one its history's load found.
  r.Version = IDEVersion->Text();
  for (int i = 0; i < IDEVersion->Count(); ++i)
    in.Versions.push_back({IDEVersion->Item(i), i == IDEVersion->ItemIndex() ? IdeAppPath : std::wstring()});
  in.SplashFileExists = FileExists(ExeDir + L"Splash.bmp");
  in.IdeWindowOwners = IdeWindowOwners();
  return in;
}

TLaunchOptions TQuorvane::LaunchOptions() const {
  return {ShowHeapMemory->Checked(), HeapVerify->Checked(), NoProject->Checked(), SplashScreen->ItemIndex()};
}

void TQuorvane::BootClick(TObject*) {
  // The wait pumps messages, so Boot or Enter can come again meanwhile: one launch at a time.
  if (Booting()) return;
  // Steps 1 to 4: the splash choice settled and the parameters composed, from the window's
  // state at the press.
  TLaunch launch(LaunchInput());
  // Steps 5 to 8: the splash, the IDE started and waited for, the splash released, the close.
  RunLaunch(launch);
}

void TQuorvane::RunLaunch(TLaunch& launch) {
  if (Booting()) return;
  const TBusy busy(launch_, launch);
  launch.Run(*this);
  Close();
}

void WatchIdeStartup(const std::wstring&, std::uint32_t elapsed, const PROCESS_INFORMATION&, bool& stop) {
  if (elapsed > 200 && Quorvane->Tag == 0) {
    const std::wstring sound = Quorvane->BootSound->Text();
    if (!sound.empty()) {
      // Marked whether or not it plays: a sound that failed is not tried again.
      Quorvane->PlayBootSound(sound, false);
      Quorvane->Tag = 1;
    }
  }
  // The user closing the launcher meanwhile ends the wait too: an IDE that never shows would
  // otherwise hold the launcher until its process ends. The IDE itself is left to run.
  stop = IdeWindowShown() || Application().Terminated();
}
