// Process entry: the paths every part of the program shares, the application object, the
// main window, the message loop, and the shut-down in reverse order.
#include <windows.h>

#include "Application.h"
#include "CommandLine.h"
#include "DirectStart.h"
#include "ErrorBox.h"
#include "HandOver.h"
#include "HandOverWait.h"
#include "JumpList.h"
#include "LaterStart.h"
#include "Launch.h"
#include "Main.h"
#include "PathParts.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "SingleInstance.h"
#include "TaskbarJumpList.h"

namespace {
// How long the end waits for the jump list's writer once the window is gone.
const unsigned JumpListLimitMs = 2000;
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TApplication& app = Application();
  const std::wstring exe = app.ExeName();
  ExeDir = ExeDirOf(exe);
  app.HelpFile = ChangeFileExt(exe, L".hlp");
  app.Title = L"Quorvane";

  // The taskbar's identity, one per settings file, set before any window shows so that the
  // taskbar button and the jump list belong together. It needs setting only for a file away
  // from the program, found through the shell's application data folder: the shell is loaded
  // by then, and setting the ID costs nothing more. The file beside the program, named as it
  // was found, needs no folding to tell (Wine takes milliseconds for each).
  const std::wstring appId = SettingsFile() == ChangeFileExt(exe, L".ini")
                                 ? std::wstring()
                                 : TaskbarAppId(SystemFoldedPath(SettingsFile()), SystemFoldedPath(exe));
  if (!appId.empty()) SetTaskbarAppId(appId);
  const TStartArguments request = StartRequest(GetCommandLineW());

  // A later start for the same settings file hands its version and project to the launcher
  // already open and ends, without reading or writing the file.
  TSingleInstance instance(SettingsFile());
  if (!instance.First()) {
    THandOverWait waiting;
    switch (instance.HandOver(HandOverArguments(request), DWORD(HandOverLimitMs), [&] { return waiting.Busy(); })) {
    case THandOverResult::hoTaken:
    case THandOverResult::hoGaveUp:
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
  std::unique_ptr<TLaunch> early;
  if (!request.Project.empty()) early = TDirectStart::StartEarly(request);

  // Listening before the window is made: a later start meanwhile learns that this run is
  // alive and waits for it, instead of giving up on a window that is not there yet.
  TLaterStart laterStart;
  instance.Listen(laterStart);
  TTaskbarJumpList jumpList(appId);
  app.Initialize();
  app.CreateForm(Quorvane, request.Version);
  Quorvane->JumpList = &jumpList;
  // Arguments that waited for a question are acted on once it is answered.
  Quorvane->OnEnable = [&instance](TObject*) { instance.Retry(); };
  laterStart.Open();
  if (!request.Project.empty()) CallHandler([&] { TDirectStart(*Quorvane).StartHidden(std::move(early), request); });
  app.Run();
  // The close still saves, and may show a box: a later start meanwhile waits for the end.
  app.DestroyForms();
  Quorvane = nullptr;
  instance.StopListening();
  // The window is gone; the jump list's writer gets a moment more, and then the program ends
  // whatever the shell does: one that never answers would otherwise keep it for good.
  if (!jumpList.Finish(JumpListLimitMs)) TerminateProcess(GetCurrentProcess(), 0);

  IdeAppPath.clear();
  ExeDir.clear();
  return 0;
}
