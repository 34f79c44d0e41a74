#include "OneLauncher.h"

#include "Application.h"
#include "DirectStart.h"
#include "Main.h"
#include "SettingsLocation.h"

const std::wstring& SettingsFile() {
  static const std::wstring file = LocateSettingsFile(Application().ExeName());
  return file;
}

void AnswerLaterStart(const std::wstring& text) {
  const TStartArguments request = HandedOver(text);
  const std::wstring& version = request.Version;
  TApplication& app = Application();
  if (!Quorvane) return;
  if (app.Handle() && IsIconic(app.Handle())) SendMessageW(app.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  const HWND main = Quorvane->Handle();
  if (!IsWindowEnabled(main)) {
    // A modal question or dialog disables the window: it is what the user has to answer
    // first, and a version changed under it could change what the answer does (the history
    // a Yes erases).
    if (HWND question = app.ActiveCandidate()) SetForegroundWindow(question);
    return;
  }
  SetForegroundWindow(main);
  if (!request.Project.empty()) {
    CallHandler([&] { TDirectStart(*Quorvane).Start(request); });
    return;
  }
  const int index = IndexOfText(*Quorvane->IDEVersion, version);
  // The version already shown stays as it is, with its history's selection.
  if (index < 0 || index == Quorvane->IDEVersion->ItemIndex()) return;
  Quorvane->IDEVersion->SetItemIndex(index);
  CallHandler([] { Quorvane->IDEVersionClick(Quorvane); });
}
