#include "LaunchPlan.h"

std::wstring QuotedArgument(const std::wstring& text) {
  std::wstring quoted = L"\"";
  for (wchar_t c : text) {
    quoted += c;
    if (c == L'"') quoted += c;
  }
  return quoted + L"\"";
}

TLaunchPlan PlanLaunch(const TLaunchState& state) {
  TLaunchPlan plan;
  plan.Splash = state.Splash;
  if (state.Splash == 3 && !state.SplashFileExists)
    plan.Splash = 0;
  else if (state.IdeRunning)
    plan.Splash = 0;
  // Choice 4 shows nothing of ours: the IDE only gets "-ns".
  plan.ShowSplash = plan.Splash >= 1 && plan.Splash <= 3;

  if (state.ShowHeapMemory) plan.Parameters += L"-hm ";
  if (state.HeapVerify) plan.Parameters += L"-hv ";
  if (plan.Splash != 0) plan.Parameters += L"-ns ";
  if (state.HistoryPage || !state.NormalBootItem)
    plan.Parameters += QuotedArgument(state.Project);
  else if (state.NoProject)
    plan.Parameters += L"-np";
  return plan;
}
