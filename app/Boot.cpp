// Starting the IDE from the main window's state, and watching it start.
#include "Application.h"
#include "Errors.h"
#include "Launch.h"
#include "Main.h"
#include "ProjectVersions.h"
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

TLaunchRequest TQuorvane::Selection() const {
  TLaunchRequest r;
  r.HistoryPage = PageControl->ActivePage() == HistoryBoot;
  r.Project = ListSelectedText(r.HistoryPage ? *HistoryProjects : *ActiveProjects);
  r.NormalBootItem = ActiveProjects->ItemIndex() == 0;
  r.Version = IDEVersion->Text();
  return r;
}

void TQuorvane::BootClick(TObject*) {
  // The wait pumps messages, so Boot or Enter can come again meanwhile: one launch at a time.
  if (Booting()) return;
  // Steps 1 to 4: the splash choice settled and the parameters composed, from the window's
  // state at the press.
  TLaunch launch(LaunchInput(Selection(), Current(), Registry(), ExeDir));
  // Steps 5 to 8: the splash, the IDE started and waited for, the splash released, the close.
  RunLaunch(launch);
}

void TQuorvane::ShowPlan(const TLaunchPlan& plan) {
  if (plan.Version.empty()) return;
  if (plan.Splash != SplashScreen->ItemIndex()) SplashScreen->SetItemIndex(plan.Splash);
  if (!plan.Entry.empty()) {
    // The list's page in front and the entry selected, as after a double-click on it.
    if (plan.AddEntry) ActiveProjects->Add(plan.Entry);
    PageControl->SetActivePage(NormalBoot);
    const auto& items = ActiveProjects->Items();
    for (size_t i = 1; i < items.size(); ++i)
      if (items[i] == plan.Entry) {
        ActiveProjects->SetItemIndex(int(i));
        break;
      }
    ActiveProjectsClick(ActiveProjects);
  }
  const int version = IndexOfText(*IDEVersion, plan.Version);
  if (version >= 0 && version != IDEVersion->ItemIndex()) {
    IDEVersion->SetItemIndex(version);
    IDEVersionClick(IDEVersion);
  }
}

void TQuorvane::RunLaunch(TLaunch& launch) {
  if (Booting()) return;
  const TBusy busy(launch_, launch);
  const TLaunchPlan& plan = launch.Plan();
  ShowPlan(plan);
  // This launch's boot sound has not started yet.
  Tag = 0;
  // A window not yet shown (a start from the command line) shows itself once the wait has gone
  // on for a while, waiting, with 起動中止 as the way out.
  std::function<void()> showWaiting;
  if (!IsWindowVisible(Handle()))
    showWaiting = [this] {
      Show();
      SetForegroundWindow(Handle());
    };
  const TLaunchOutcome outcome = launch.Run(WatchIdeStartup, std::move(showWaiting));
  // Nothing started, or the IDE ended before it showed: said, and the window stays, so that
  // another version can be chosen.
  if (outcome.End == TLaunchEnd::leNotStarted || outcome.End == TLaunchEnd::leEnded) throw Exception(outcome.Reason);
  if (!plan.Record.empty()) Versions->Started(plan.Record, plan.Version);
  Close();
}

void TQuorvane::ShowWaiting() {
  if (launch_) launch_->ShowWaiting();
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
