#pragma once
// The application object: title, executable and help file, the forms it owns, the message
// loop with the keyboard handling of the forms, and the error box for failures that reach it.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TForm;

class TApplication {
public:
  void Initialize();
  std::wstring Title;
  std::wstring HelpFile;
  std::wstring ExeName() const;
  TForm* MainForm() const { return mainForm_; }

  // Creates a form of class F and stores it in ref before its OnCreate runs; the first
  // form created becomes the main form.
  template <class F> void CreateForm(F*& ref) {
    auto form = std::make_unique<F>();
    ref = form.get();
    if (!mainForm_) mainForm_ = ref;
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

  // The default error box: the message, captioned with the title.
  void ShowException(const std::wstring& message);
  // WinHelp with the help file, owned by the main form.
  bool HelpCommand(UINT command, ULONG_PTR data);

  // One message through the forms' keyboard handling and then to its window.
  void HandleMessage(MSG& msg);
  // Destroys every form, the main form last.
  void DestroyForms();

private:
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

TApplication& Application();
