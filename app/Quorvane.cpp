// Process entry: the paths every part of the program shares, the application object, the
// main window, the message loop, and the shut-down in reverse order.
#include <windows.h>

#include <thread>

#include "Application.h"
#include "CommandLine.h"
#include "DirectStart.h"
#include "ErrorBox.h"
#include "HandOver.h"
#include "JumpList.h"
#include "LaterStart.h"
#include "Main.h"
#include "PathParts.h"
#include "SettingsFile.h"
#include "SingleInstance.h"
#include "StartedIde.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TApplication& app = Application();
  const std::wstring exe = app.ExeName();
  ExeDir = ExeDirOf(exe);
  app.HelpFile = ChangeFileExt(exe, L".hlp");
  app.Title = L"Quorvane";

  // Before any window shows, so that the taskbar button and the jump list belong together. The
  // shell takes tens of milliseconds to load: it loads beside the window's making.
  std::jthread appId(SetQuorvaneAppId);
  const TStartArguments request = StartRequest(GetCommandLineW());

  // A later start for the same settings file hands its version and project to the launcher
  // already open and ends, without reading or writing the file.
  TSingleInstance instance(SettingsFile());
  if (!instance.First()) {
    switch (instance.HandOver(HandOverArguments(request), DWORD(HandOverLimitMs))) {
    case THandOverResult::hoTaken:
      return 0;
    case THandOverResult::hoNoAnswer:
      ShowErrorBox(L"Quorvane はすでに開いていますが、応答しません。\n"
                   L"開いている Quorvane が応答するようになってから、もう一度起動してください。");
      return 1;
    case THandOverResult::hoTooLong:
      ShowErrorBox(L"バージョンとプロジェクトのパスが長すぎるため、開いている Quorvane に渡せません"
                   L"（合わせて " + std::to_wstring(MaxHandOverChars) + L" 文字まで）。");
      return 1;
    case THandOverResult::hoFirst:
      break;
    }
  }

  // A project on the command line starts at once, before the window is made; the window
  // shows only if it cannot.
  std::unique_ptr<TStartedIde> early;
  if (!request.Project.empty()) early = TDirectStart::StartEarly(request);

  // Listening before the window is made: a later start meanwhile learns that this run is
  // alive and waits for it, instead of giving up on a window that is not there yet.
  TLaterStart laterStart;
  instance.Listen(laterStart);
  app.Initialize();
  app.CreateForm(Quorvane);
  // Arguments that waited for a question are acted on once it is answered.
  Quorvane->OnEnable = [&instance](TObject*) { instance.Retry(); };
  laterStart.Open();
  appId.join();
  if (!request.Project.empty()) {
    Quorvane->StartedIde = std::move(early);
    CallHandler([&] { TDirectStart(*Quorvane).StartHidden(request); });
  }
  app.Run();
  // The close still saves, and may show a box: a later start meanwhile waits for the end.
  app.DestroyForms();
  Quorvane = nullptr;
  instance.StopListening();

  IdeAppPath.clear();
  ExeDir.clear();
  return 0;
}
