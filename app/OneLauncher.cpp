#include "OneLauncher.h"

#include "Application.h"
#include "Main.h"

void AnswerLaterStart(const std::wstring& version) {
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
  const int index = IndexOfText(*Quorvane->IDEVersion, version);
  // The version already shown stays as it is, with its history's selection.
  if (index < 0 || index == Quorvane->IDEVersion->ItemIndex()) return;
  Quorvane->IDEVersion->SetItemIndex(index);
  CallHandler([] { Quorvane->IDEVersionClick(Quorvane); });
}
