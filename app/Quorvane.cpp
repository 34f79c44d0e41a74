// Process entry: the paths every part of the program shares, the application object, the
// main window, the message loop, and the shut-down in reverse order.
#include <windows.h>

#include <thread>

#include "Application.h"
#include "CommandLine.h"
#include "DirectStart.h"
#include "ErrorBox.h"
#include "JumpList.h"
#include "Main.h"
#include "OneLauncher.h"
#include "PathParts.h"
#include "SingleInstance.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TApplication& app = Application();
  const std::wstring exe = app.ExeName();
  ExeDir = ExeDirOf(exe);
  app.HelpFile = ChangeFileExt(exe, L".hlp");

  // Before any window shows, so that the taskbar button and the jump list belong together. The
  // shell takes tens of milliseconds to load: it loads beside the window's making.
  std::jthread appId(SetQuorvaneAppId);
  const TStartArguments request = StartRequest(GetCommandLineW());

  // A later start for the same settings file hands its version and project to the launcher
  // already open and ends, without reading or writing the file.
  TSingleInstance instance(SettingsFile());
  if (!instance.First() && instance.HandOver(HandOverText(request))) return 0;

  // A project on the command line starts at once, before the window is made; the window
  // shows only if it cannot.
  std::unique_ptr<TStartedIde> early;
  if (!request.Project.empty()) early = TDirectStart::StartEarly(request);

  app.Initialize();
  app.Title = L"Quorvane";
  app.CreateForm(Quorvane);
  instance.Listen(AnswerLaterStart);
  appId.join();
  if (!request.Project.empty()) {
    Quorvane->StartedIde = std::move(early);
    CallHandler([&] { TDirectStart(*Quorvane).StartHidden(request); });
  }
  app.Run();
  instance.StopListening();
  app.DestroyForms();

  IdeAppPath.clear();
  ExeDir.clear();
  return 0;
}
