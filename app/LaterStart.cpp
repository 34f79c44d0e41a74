#include "LaterStart.h"

#include "Application.h"
#include "Main.h"

bool TLaterStart::Accepting() const {
  return open_ && !Application().Terminated() && Quorvane && !Quorvane->Booting();
}

bool TLaterStart::Received(const std::vector<std::wstring>& args) {
  TApplication& app = Application();
  // Taken just before a launch began or the program began to end: those decide, and nothing
  // is kept to surprise the user later.
  if (!Quorvane || !Accepting()) return true;
  if (app.Handle() && IsIconic(app.Handle())) SendMessageW(app.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  const HWND main = Quorvane->Handle();
  if (!IsWindowEnabled(main)) {
    if (HWND question = app.ActiveCandidate()) SetForegroundWindow(question);
    return false;
  }
  SetForegroundWindow(main);
  const std::wstring version = args.empty() ? std::wstring() : args[0];
  const int index = IndexOfText(*Quorvane->IDEVersion, version);
  // The version already shown stays as it is, with its history's selection.
  if (index < 0 || index == Quorvane->IDEVersion->ItemIndex()) return true;
  Quorvane->IDEVersion->SetItemIndex(index);
  Quorvane->IDEVersionClick(Quorvane);
  return true;
}
