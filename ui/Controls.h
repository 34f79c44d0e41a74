#pragma once
// The base of every window of ours: one class that owns its HWND, routes the window's
// messages to a virtual handler, reflects the notifications of its children back to them,
// scales its design geometry, and lays its children out by alignment and anchors.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"

class TObject {
public:
  virtual ~TObject() = default;
};

class TControl;
class TForm;
using TNotifyEvent = std::function<void(TObject* sender)>;

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;
enum class TAlign { alNone, alBottom, alClient, alRight };

// Pixels per inch of the screen (the system's density).
int ScreenPixelsPerInch();
// Design pixels (at 96 per inch) at a density.
inline int ScaleTo(int designPixels, int pixelsPerInch) { return MulDiv(designPixels, pixelsPerInch, 96); }
// A design rectangle at a density: its corner and its size are scaled, so that a control comes
// out as large as designed wherever it stands.
RECT ScaleTo(const RECT& design, int pixelsPerInch);
// The density Windows gives the window (its monitor's, for a program aware of each monitor);
// 0 where Windows cannot tell (before Windows 10).
int WindowPixelsPerInch(HWND wnd);
// The window rectangle around a client rectangle at a density: the frame is the frame of that
// density, which on a monitor of another density than the system's is not the system's.
void ClientToWindowRect(RECT& r, DWORD style, DWORD exStyle, int pixelsPerInch);
// A system metric (GetSystemMetrics' index) at a density.
int SystemMetricAt(int index, int pixelsPerInch);

// Whether the message the window procedure handles was sent from another thread or program.
// A pointer in it is then not necessarily one to this process's memory (Windows and Wine pass
// many messages' pointers across processes as they are): only the system's sends on the
// window's own thread bring pointers to trust.
bool SentFromAnotherThread();

// Calls visit for every top-level window of the calling thread, the topmost first.
void ForEachThreadWindow(const std::function<void(HWND)>& visit);

// True when the character after the caption's "&" is ch, letters compared without case.
bool IsAccel(wchar_t ch, const std::wstring& caption);

class TControl : public TObject {
public:
  explicit TControl(TControl* parent);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // Creates a child of type C, owned by this control.
  template <class C, class... A> C* Add(A&&... args) {
    auto child = std::make_unique<C>(this, std::forward<A>(args)...);
    C* raw = child.get();
    owned_.push_back(std::move(child));
    return raw;
  }

  std::wstring Name;
  int Tag = 0;
  TAnchors Anchors = akLeft | akTop;
  TAlign Align = TAlign::alNone;
  int TabOrder = -1; // position among the parent's tab stops; -1: none

  TControl* Parent() const { return parent_; }
  TForm* Form() const;
  HWND Handle() const { return handle_; }
  const std::vector<TControl*>& Children() const { return children_; }
  TControl* FindChild(const std::wstring& name) const; // depth first

  // Where the next child is made, in screen pixels: its window is created there in one call
  // rather than at no size and moved, which under Wine costs a trip to the server and a round
  // of messages, and makes a drop-down combo box a pixel taller than asked.
  void PlaceNextChild(int left, int top, int width, int height);
  // The same in design pixels at 96 per inch: the child keeps them, to take its place again
  // at another density.
  void PlaceNextChildByDesign(int left, int top, int width, int height);
  // Whether the control has a place of its own (given at creation or set since).
  bool HasBounds() const { return hasDesign_; }
  // Design geometry in pixels at 96 per inch, relative to the parent's client area.
  void SetDesignBounds(int left, int top, int width, int height);
  // The same in screen pixels, for sizes the system gives (a scroll bar's width, say). A control
  // placed so gives its place again in DensityChanged.
  void SetBounds(int left, int top, int width, int height);
  RECT BoundsRect() const; // current, in the parent's client coordinates
  int ClientWidth() const;
  int ClientHeight() const;

  std::wstring Caption() const;
  void SetCaption(const std::wstring& text);
  bool Enabled() const;
  virtual void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  void SetFocus();
  bool Focused() const;
  // Visible and enabled up to the form: the control can take the focus or an accelerator.
  bool CanFocus() const;
  void SetFont(const TFont& font);
  void Invalidate();

  // Whether the focus can rest on it by Tab; containers say no and lend their children.
  virtual bool IsTabStop() const { return TabOrder >= 0; }
  // Labels answer accelerators before the windowed controls of the same parent.
  virtual bool IsLabel() const { return false; }
  // On a button (push, check or radio) a plain letter works like its accelerator.
  virtual bool IsButton() const { return false; }
  // Keys the focused control handles itself, so the form must not take them.
  virtual bool WantsKey(UINT /*vk*/) const { return false; }

  // The form's keyboard handling asks these rather than looking at a control's class.
  // A push button: Enter presses it while it has the focus, and it wears the default frame then.
  virtual bool IsPushButton() const { return false; }
  // Enter presses the default button and Esc the cancel button, wherever the focus is.
  virtual bool IsDefault() const { return false; }
  virtual bool IsCancel() const { return false; }
  // Draws the thick frame of the button that Enter presses, or takes it away.
  virtual void ShowAsDefault(bool /*on*/) {}
  // What Enter or Esc does to the button it presses.
  virtual void Press() {}
  // An arrow key while the control has the focus: step -1 for up and left, 1 for down and
  // right. True when taken (a radio button moves its group's selection).
  virtual bool ArrowKey(int /*step*/) { return false; }
  // Ctrl+Tab while the focus is inside the control; true when taken (a page control turns a page).
  virtual bool CtrlTab(bool /*forward*/) { return false; }
  // The form this control is, if it is one.
  virtual TForm* AsForm() { return nullptr; }
  // The font of every control below this one (a form's); nullptr leaves the system's.
  virtual const TFont* ControlFont() const { return nullptr; }
  // Told, on the control at the top, that one of the controls below it got the focus.
  virtual void FocusChanged(TControl* /*focused*/) {}
  // Told, on the control at the top, that a control below it that held the focus was disabled
  // or hidden, so that the focus moves on rather than to nowhere.
  virtual void FocusableChanged(TControl* /*control*/) {}
  // Offered an accelerator by the form; true when taken. The default asks the children.
  virtual bool DialogChar(wchar_t ch);
  // The control that takes the focus when Tab lands on this one (radio groups lend a button).
  virtual TControl* TabTarget() { return this; }
  // Tab stops below this control, in tab order (containers only).
  virtual void CollectTabStops(std::vector<TControl*>& out);

  // Lays the children out for the current client size by Align and Anchors.
  void Realign();

  // For a layout built in one go: the controls made meanwhile stay where the system puts a
  // new child, and StackChildren then raises only those that may come to meet an earlier
  // sibling, instead of each one as it is made (a round trip to Wine's server each).
  void HoldStacking() { stackingHeld_ = true; }
  void StackChildren();

  // Pixels per inch of the form the control is on (the screen's outside a form), and design
  // pixels at 96 per inch scaled to it.
  int PixelsPerInch() const;
  int Scale(int designPixels) const { return ScaleTo(designPixels, PixelsPerInch()); }
  // Told, once the control took its design place and the form's font at a new density and
  // before its children do, so that it redoes what it sized itself (item heights, places the
  // system's metrics or its text give).
  virtual void DensityChanged() {}

protected:
  // Creates the window of a system class (subclassed) or of one of ours.
  void CreateHandle(const wchar_t* windowClass, DWORD style, DWORD exStyle, const std::wstring& text = L"");
  // Destroys the window (and so its children's) but keeps the object, for controls that
  // build their window anew.
  void DestroyHandle();
  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // Notifications reflected from the parent.
  virtual void Notify(WORD /*code*/) {}
  virtual LRESULT NotifyEx(NMHDR* /*header*/) { return 0; }
  virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // The area in which the children are aligned (a page control's display area, say).
  virtual RECT AlignArea() const;
  // Every control below this one, this one first, takes its design place and the form's font
  // at the form's density, the way it took them when it was made; then the containers lay
  // their children out again. The form sets the density and its size first; smaller: the new
  // density is below the old.
  void TakeDensity(bool smaller);
  // Registers one of our window classes, named after the control class; icon names a
  // resource of the program, loaded only when the class is registered.
  static const wchar_t* RegisterOwnClass(const wchar_t* name, UINT style, int backgroundColor, const wchar_t* icon);

  static LRESULT CALLBACK StaticProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  // The control whose window this is; nullptr for every window we did not make.
  static TControl* FromHandle(HWND wnd);

private:
  // Whether the focus is on the control's window or on one inside it.
  bool HoldsFocus() const;
  void PlaceByDesign();
  void TakePlace(const RECT& bounds);
  void TakeDesignPlace(std::vector<TControl*>& placed, bool smaller);
  TControl* Root();
  TControl* parent_;
  std::vector<TControl*> children_;
  std::vector<std::unique_ptr<TControl>> owned_;
  HWND handle_ = nullptr;
  WNDPROC systemProc_ = nullptr;
  RECT design_{};       // scaled
  SIZE parentDesign_{}; // the parent's align area when the design bounds were set
  bool hasDesign_ = false;
  RECT design96_{}; // at 96 per inch, when the place came as design pixels
  bool hasDesign96_ = false;
  RECT nextChild_{}, nextChild96_{};
  bool hasNextChild_ = false, nextByDesign_ = false;

protected:
  // The form's density; set on the form only.
  int pixelsPerInch_ = 0;
  // Set on the form while its controls take a new density: they are placed one by one, parents
  // first, and a size change on the way lays out nothing (a tab row shrunk before its font would
  // grow a scroll arrow, a label would measure in the old font).
  bool layoutHeld_ = false;
  bool stackingHeld_ = false;
};
