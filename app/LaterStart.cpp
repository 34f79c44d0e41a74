#include "LaterStart.h"

#include "Application.h"
#include "DirectStart.h"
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
  const TStartArguments request = HandedOverRequest(args);
  // A project starts as a double-click on its entry would; an error shows and the window stays.
  if (!request.Project.empty()) {
    CallHandler([&] { TDirectStart(*Quorvane).Start(request); });
    return true;
  }
  const int index = IndexOfText(*Quorvane->IDEVersion, request.Version);
  // The version already shown stays as it is, with its history's selection.
  if (index < 0 || index == Quorvane->IDEVersion->ItemIndex()) return true;
  Quorvane->IDEVersion->SetItemIndex(index);
  Quorvane->IDEVersionClick(Quorvane);
  return true;
}

void TLaterStart::Refused() {
  if (open_ && Quorvane && Quorvane->Booting()) Quorvane->ShowWaiting();
}
