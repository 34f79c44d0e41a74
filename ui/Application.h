#pragma once
// The application object: title, executable and help file, the forms it owns, the window
// that carries the taskbar entry, the message loop with the keyboard handling of the forms,
// and the error box for failures that leave an event handler.
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Errors.h"
#include "ScopedWin.h"

class TForm;

class TApplication {
public:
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
  template <class F> void CreateForm(F*& ref) {
    auto form = std::make_unique<F>();
    ref = form.get();
    if (!mainForm_) SetMainForm(ref);
    Adopt(std::move(form));
    ref->Create();
  }
  // Takes ownership of a form created elsewhere (a splash, a dialog).
  void Adopt(std::unique_ptr<TForm> form);
  void Destroy(TForm* form);

  // Shows the main form and handles messages until the application ends.
  void Run();
  // Handles every message that is waiting, then returns.
  void ProcessMessages();
  // Asks the message loop to end.
  void Terminate();
  // Hides the application's windows and leaves only the taskbar entry, and brings them back.
  void Minimize();
  void Restore();

  // Calls an event handler. A failure that leaves it is shown in the error box, and the
  // caller carries on as if the handler had returned.
  template <class F> void CallHandler(F&& handler) {
    try {
      handler();
    } catch (const Exception& e) {
      ShowException(e.Message());
    } catch (const std::exception& e) {
      ShowException(e);
    }
  }
  // The default error box: the message, captioned with the title.
  void ShowException(const std::wstring& message);
  void ShowException(const std::exception& e);
  // WinHelp with the help file, owned by the main form.
  bool HelpCommand(UINT command, ULONG_PTR data);

  // One message through the forms' keyboard handling and then to its window.
  void HandleMessage(MSG& msg);
  // Destroys every form, the main form last, and then the application's window.
  void DestroyForms();

private:
  void SetMainForm(TForm* form);
  // The window of ours the user means when the taskbar entry is activated: the topmost
  // visible and enabled one (a modal dialog rather than the form it disables).
  HWND ActiveCandidate() const;
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  TScopedWindow window_; // destroyed after the forms it owns
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<HWND> hiddenByMinimize_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

TApplication& Application();

// Calls visit for every top-level window of the calling thread, the topmost first.
void ForEachThreadWindow(const std::function<void(HWND)>& visit);
