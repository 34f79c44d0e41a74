#pragma once
// Top-level windows: creation parameters a form can override, the create/destroy/show
// events, showing (also modally), closing and releasing, and the keyboard handling a dialog
// expects: Tab order, Enter and Esc for the default and cancel buttons, accelerators.
#include "Controls.h"

enum class TPosition { poDesigned, poScreenCenter, poDesktopCenter };
enum class TBorderStyle { bsSingle, bsDialog, bsNone };

class TForm;

// What a form leaves to the program around it: who owns a new form's window, what closing or
// minimising a form means, what comes with showing it, and how a released form is destroyed.
// The application is the host; without one a form is a plain window that Close hides.
class TFormHost {
public:
  // The window that owns the form's window; nullptr for none.
  virtual HWND OwnerFor(const TForm& form) const = 0;
  virtual void Showing(TForm& form) = 0;
  // True when the host took the close or the minimise, so that the form does nothing more.
  virtual bool Closing(TForm& form) = 0;
  virtual bool Minimizing(TForm& form) = 0;
  // Whether a modal form leaves the window enabled (the one the taskbar activates to reach it).
  virtual bool StaysEnabledWhileModal(HWND window) const = 0;
  // Destroys a form that asked to be released.
  virtual void Release(TForm& form) = 0;

protected:
  ~TFormHost() = default;
};

// Installs the host of every form; nullptr for none.
void SetFormHost(TFormHost* host);

// The density every window of ours made from now on starts at, as on a monitor of that density;
// 0 (the default): its owner's, else the one Windows gives it. Wine has one density for all.
void SetStartPixelsPerInch(int pixelsPerInch);
// The density a window is made at: the one set, else its owner form's, else the screen's.
int StartPixelsPerInch(HWND owner);
// The density of a window just made at started: the one Windows gives it (its monitor's), unless
// one was set.
int MadePixelsPerInch(HWND wnd, int started);

// Messages that the system only ever sends, with a pointer in lParam: a posted one comes from
// another program, and its pointer from that program's memory, if anywhere. True for those;
// every loop of ours drops them, and so do the system's modal loops (message boxes, dialogs,
// menus) once DropForeignPostsInModalLoops has run on the thread.
bool IsForeignPost(const MSG& msg);
void DropForeignPostsInModalLoops();
// The window rectangle a WM_DPICHANGED asks for: the suggested one when the system sent it on
// the window's thread; else (sent from another program, whose pointer cannot be read) the
// window's own rectangle scaled about its top-left corner from the density it has to the new
// one. False for a density no monitor has, which is then not taken.
bool DensityChangeRect(HWND wnd, int fromPixelsPerInch, WPARAM wp, LPARAM lp, int& pixelsPerInch, RECT& window);

// One message through the keyboard handling of the form it is for, then to its window, with
// the error box for a failing handler.
void DispatchToForms(MSG& msg);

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
  // Whether Show makes the form the active window. A picture that shows while the user works
  // in another window does not: activating it would take that window's keys.
  virtual bool ActivatesWhenShown() const { return true; }

  // Builds the window, then the controls (BuildControls), then fires OnCreate.
  void Create();

  TNotifyEvent OnCreate, OnDestroy, OnShow;
  // The window was enabled again, as when a modal question that disabled it closes.
  TNotifyEvent OnEnable;
  // F1 anywhere in the form.
  TNotifyEvent OnHelp;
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
  // Hides the form, unless the host takes the close (the main form's ends the program).
  void Close();
  // Destroys the form once the messages already queued for it are handled.
  void Release();
  int ShowModal();
  // Resizes the window so that its client area fits the children (AutoSize).
  void AdjustToChildren();
  // Lays the form out at another density, as if it had been made at it, then gives the window
  // the place asked for (an AutoSize form keeps its own size there).
  void ChangeDensity(int pixelsPerInch, const RECT& window);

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
  void FocusableChanged(TControl* control) override;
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
  // Moves the focus to the next tab stop after (or before) the one that is or holds from that
  // can take it, wrapping at the ends; false when none can.
  bool FocusStopAfter(HWND from, bool forward);
  // Moves the focus on from a control that can no longer hold it, as a dialog does.
  void SelectNextFrom(TControl* from);
  void Center(bool desktop);
  // The window's client area at the design size, at the form's density.
  void SizeToDesign();
  // The window's size for a client area of that size, with the frame of the form's density.
  void SetClientSize(int width, int height);
  int designFontHeight_ = 0;
  bool shownOnce_ = false;
  bool modal_ = false;
  bool destroyed_ = false;
  HWND lastFocus_ = nullptr;
};
