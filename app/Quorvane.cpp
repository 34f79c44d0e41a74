// Process entry: the paths every part of the program shares, the application object, the
// main window, the message loop, and the shut-down in reverse order.
#include <windows.h>

#include "Application.h"
#include "Main.h"
#include "PathParts.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TApplication& app = Application();
  const std::wstring exe = app.ExeName();
  ExeDir = ExeDirOf(exe);
  app.HelpFile = ChangeFileExt(exe, L".hlp");

  app.Initialize();
  app.Title = L"Quorvane";
  app.CreateForm(Quorvane);
  app.Run();
  app.DestroyForms();

  IdeAppPath.clear();
  ExeDir.clear();
  return 0;
}
