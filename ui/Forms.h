#pragma once
// Top-level windows: creation parameters a form can override, the create/destroy/show
// events, showing (also modally), closing and releasing, and the keyboard handling a dialog
// expects: Tab order, Enter and Esc for the default and cancel buttons, accelerators.
#include "Controls.h"

enum class TPosition { poDesigned, poScreenCenter, poDesktopCenter };
enum class TBorderStyle { bsSingle, bsDialog, bsNone };

struct TCreateParams {
  std::wstring Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = CW_USEDEFAULT, Y = CW_USEDEFAULT, Width = 0, Height = 0; // window size, scaled
  HWND WndParent = nullptr;
};

class TForm : public TControl {
public:
  TForm();
  ~TForm() override;

  // The window class is named after the form class.
  virtual const wchar_t* ClassName() const = 0;
  // Fills the creation parameters; overrides call this first, then change what they need.
  virtual void CreateParams(TCreateParams& params);

  // Builds the window, then the controls (BuildControls), then fires OnCreate.
  void Create();

  TNotifyEvent OnCreate, OnDestroy, OnShow;
  TFont Font;
  std::wstring DesignCaption;
  int DesignClientWidth = 0, DesignClientHeight = 0;
  TPosition Position = TPosition::poDesigned;
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  bool AutoSize = false;
  int ModalResult = 0;
  // The control that gets the focus when the form is shown (the first tab stop if none).
  TControl* ActiveControl = nullptr;

  void Show();
  void Update() { UpdateWindow(Handle()); }
  // The main form's close ends the application; any other form hides.
  void Close();
  // Destroys the form once the messages already queued for it are handled.
  void Release();
  int ShowModal();
  // Resizes the window so that its client area fits the children (AutoSize).
  void AdjustToChildren();

  // Keyboard handling before the focused control sees the message; true when taken.
  bool PreTranslateMessage(MSG& msg);
  // The form whose window this is, if it is one of ours.
  static TForm* FromWindow(HWND wnd) {
    TControl* c = FromHandle(wnd);
    return c ? c->AsForm() : nullptr;
  }
  TForm* AsForm() override { return this; }
  const TFont* ControlFont() const override { return &Font; }
  // Moves the default frame to a push button that gets the focus, else back to the default one.
  void FocusChanged(TControl* focused) override;
  TControl* DefaultButton() const { return FindButton(&TControl::IsDefault); }
  TControl* CancelButton() const { return FindButton(&TControl::IsCancel); }
  // Runs OnDestroy once, while every control still exists; the application calls it
  // before it deletes the form.
  void Destroying();

protected:
  // Creates the form's controls; runs between the window's creation and OnCreate.
  virtual void BuildControls() {}
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
  // The first control below the form, depth first, that has the role.
  TControl* FindButton(bool (TControl::*role)() const) const;
  bool DialogKey(TControl* focused, UINT vk);
  void SelectNext(bool forward);
  void Center(bool desktop);
  bool shownOnce_ = false;
  bool destroyed_ = false;
  HWND lastFocus_ = nullptr;
};
