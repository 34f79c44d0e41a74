// Process entry: the paths every part of the program shares, the application object, the
// main window, the message loop, and the shut-down in reverse order.
#include <windows.h>

#include "Application.h"
#include "CommandLine.h"
#include "LaterStart.h"
#include "Main.h"
#include "OneLauncher.h"
#include "PathParts.h"
#include "SingleInstance.h"

namespace {
// How long a later start waits for the open launcher to answer at all.
const DWORD HandOverLimitMs = 5000;
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TApplication& app = Application();
  const std::wstring exe = app.ExeName();
  ExeDir = ExeDirOf(exe);
  app.HelpFile = ChangeFileExt(exe, L".hlp");
  app.Title = L"Quorvane";

  // A later start for the same settings file hands its arguments to the launcher already
  // open and ends, without reading or writing the file.
  TSingleInstance instance(SettingsFile());
  if (!instance.First()) {
    switch (instance.HandOver(ParamList(GetCommandLineW()), HandOverLimitMs)) {
    case THandOverResult::hoTaken:
      return 0;
    case THandOverResult::hoNoAnswer:
      ShowErrorBox(L"Quorvane はすでに開いていますが、応答しません。\n"
                   L"開いている Quorvane が応答するようになってから、もう一度起動してください。");
      return 1;
    case THandOverResult::hoFirst:
      break;
    }
  }

  // Listening before the window is made: a later start meanwhile learns that this run is
  // alive and waits for it, instead of giving up on a window that is not there yet.
  TLaterStart laterStart;
  instance.Listen(laterStart);
  app.Initialize();
  app.CreateForm(Quorvane);
  // Arguments that waited for a question are acted on once it is answered.
  Quorvane->OnEnable = [&instance](TObject*) { instance.Retry(); };
  laterStart.Open();
  app.Run();
  // The close still saves, and may show a box: a later start meanwhile waits for the end.
  app.DestroyForms();
  Quorvane = nullptr;
  instance.StopListening();

  IdeAppPath.clear();
  ExeDir.clear();
  return 0;
}
