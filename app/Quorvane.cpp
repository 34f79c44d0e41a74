// Process entry: the paths every part of the program shares, the application object, the
// main window, the message loop, and the shut-down in reverse order.
#include <windows.h>

#include "Application.h"
#include "CommandLine.h"
#include "Main.h"
#include "OneLauncher.h"
#include "PathParts.h"
#include "SettingsFile.h"
#include "SingleInstance.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TApplication& app = Application();
  const std::wstring exe = app.ExeName();
  ExeDir = ExeDirOf(exe);
  app.HelpFile = ChangeFileExt(exe, L".hlp");

  // A later start for the same settings file hands its version to the launcher already
  // open and ends, without reading or writing the file.
  TSingleInstance instance(SettingsFile());
  if (!instance.First() && instance.HandOver(ParamStr(GetCommandLineW(), 1))) return 0;

  app.Initialize();
  app.Title = L"Quorvane";
  app.CreateForm(Quorvane);
  instance.Listen(AnswerLaterStart);
  app.Run();
  instance.StopListening();
  app.DestroyForms();

  IdeAppPath.clear();
  ExeDir.clear();
  return 0;
}
