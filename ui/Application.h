#pragma once
// The application object: title, executable and help file, the forms it owns, the window
// that carries the taskbar entry, and the one owner of the program's life: it alone decides
// when the message loop ends, and what closing, minimising or ending the session with the main
// form means.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ErrorBox.h"
#include "Forms.h"
#include "ScopedWin.h"

class TApplication : private TFormHost {
public:
  TApplication();
  void Initialize();
  std::wstring Title;
  std::wstring HelpFile;
  std::wstring ExeName() const;
  TForm* MainForm() const { return mainForm_; }
  // The window titled with the title that carries the taskbar entry and owns the main form,
  // so that the main form keeps its own caption; nullptr before the main form is created.
  HWND Handle() const { return window_.get(); }

  // Creates a form of class F and stores it in ref before its OnCreate runs; the first
  // form created becomes the main form.
  template <class F, class... Args> void CreateForm(F*& ref, Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    ref = form.get();
    if (!mainForm_) SetMainForm(ref);
    Adopt(std::move(form));
    ref->Create();
  }
  // Takes ownership of a form created elsewhere (a splash, a dialog).
  void Adopt(std::unique_ptr<TForm> form);
  void Destroy(TForm* form);

  // Shows the main form and handles messages until the program is to end.
  void Run();
  // Handles every message that is waiting, then returns.
  void ProcessMessages();
  // Asks the program to end once the handler that asks has returned. Nothing is posted that
  // a nested loop (a question, the wait for the IDE) or a later message box could trip over:
  // those go on as usual, and the loop of Run ends when it is next reached.
  void Terminate();
  // Whether the program is to end: from the request on, through the forms' destruction.
  bool Terminated() const { return terminated_; }
  // Hides the application's windows and leaves only the taskbar entry, and brings them back.
  void Minimize();
  void Restore();

  // The window of ours the user means when the taskbar entry or a later start brings the
  // program forward: the topmost visible and enabled one (a modal dialog rather than the form
  // it disables).
  HWND ActiveCandidate() const;

  // The error box: the message, captioned with the title, owned by the main form.
  void ShowException(const std::wstring& message);
  // WinHelp with the help file, owned by the main form.
  bool HelpCommand(UINT command, ULONG_PTR data);

  // One message through the forms' keyboard handling and then to its window; a WM_QUIT from
  // outside asks the program to end.
  void HandleMessage(MSG& msg);
  // Destroys every form, the main form last, and then the application's window.
  void DestroyForms();

private:
  void SetMainForm(TForm* form);
  // The session ends (log-off, shut-down): the main form saves what it would save at the
  // close now, since the process may be ended as soon as this returns.
  void EndSession();
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleWindowMessage(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  // The main form: owned by the taskbar window, and closing it ends the program. Every other
  // form is owned by the main form, so that it has no taskbar entry of its own.
  HWND OwnerFor(const TForm& form) const override;
  void Showing(TForm& form) override;
  bool Closing(TForm& form) override;
  bool Minimizing(TForm& form) override;
  bool StaysEnabledWhileModal(HWND window) const override { return window == window_.get(); }
  void Release(TForm& form) override { Destroy(&form); }

  TScopedWindow window_; // destroyed after the forms it owns
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<HWND> hiddenByMinimize_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

TApplication& Application();
