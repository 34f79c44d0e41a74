#pragma once
// The path box: a one-line edit for a file or folder path with a reference button at its
// right end. Unfocused, it paints the path itself, shortened in the middle so that the name
// stays readable, on a background that tells whether the path exists.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Buttons.h"
#include "FileChecker.h"
#include "Graphics.h"
#include "Menus.h"
#include "StdCtrls.h"

// What the reference button does; stored in one byte.
enum TReferType : std::uint8_t {
  rtDot,            // nothing but OnReferTo; glyph "…"
  rtDropDown,       // the PopupMenu at the mouse pointer; glyph "▼"
  rtShowOpen,       // the file-open dialog; the standard open-file picture
  rtShowDirectory,  // the shell's folder browser; a standard folder picture
  rtSelectDirectory // the directory dialog that can create the folder; the same picture
};

// Called first in every reference; leaving inherit true lets the built-in action follow.
using TEventInherit = std::function<void(TObject* sender, bool& inherit)>;

enum TShiftBits : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;
// A key going down; setting key to 0 keeps it from the edit.
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;

class TFilePathEdit : public TCustomMemo {
public:
  explicit TFilePathEdit(TControl* parent);
  ~TFilePathEdit() override;

  // Background of the painted path when it names nothing that exists.
  TColor FaultColor() const { return faultColor_; }
  void SetFaultColor(TColor color);
  // Paint the path while unfocused.
  bool CustomDraw() const { return customDraw_; }
  void SetCustomDraw(bool on);
  TReferType ReferType() const { return referType_; }
  void SetReferType(TReferType type);
  // The file-open dialog's filter, "description|pattern" pairs; empty: all files.
  std::wstring Filter;
  // Derive InitDir from the text at each reference, and restore the current directory after.
  bool AutoInitDir = true;
  // Accept files dropped from the shell.
  bool FileDragable() const { return fileDragable_; }
  void SetFileDragable(bool on);
  std::wstring InitDir;    // where the dialogs start
  std::wstring DefaultExt; // of the file-open dialog
  TEventInherit OnReferTo;

  // Of the edit: select the whole text when the focus arrives.
  bool AutoSelect = true;
  // Shown by rtDropDown and on a right click; not owned.
  TPopupMenu* PopupMenu = nullptr;
  TNotifyEvent OnChange, OnEnter, OnExit;
  TKeyEvent OnKeyDown;

  // The reference action, run by every click of the reference button.
  virtual void ReferTo(TObject* sender);
  // Keeps typed text from running under the button.
  void UpdateEditRect();
  // Builds the window anew with the same text, place, font and state.
  void RecreateWnd();
  TSpeedButton* ReferButton() const { return button_.get(); }
  // The path's existence is being tested; the background follows when the answer comes.
  bool CheckingPath() const { return pathCheck_ && pathCheck_->Pending(); }

protected:
  // After the window exists: the edit rectangle, the registration for dropped files and the
  // path's checker.
  virtual void CreateWnd();
  // Before the window goes: stops the path's checker, whose answers go to that window.
  virtual void DestroyWnd();
  virtual void KeyDown(WORD& key, TShiftState shift);
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Notify(WORD code) override;
  void DensityChanged() override;

private:
  void MakeButton();
  // The glyph list's index of a picture, drawn at its first use.
  int GlyphIndex(int picture);
  // One of the system's standard toolbar pictures, from a hidden toolbar; false without them.
  static bool DrawStandardPicture(HDC dc, int picture);
  void DrawGlyph();
  void PaintPath();
  void Choose(const std::wstring& path);
  int ButtonWidth() const;

  TImageList glyphs_{16, 16};
  std::array<int, 4> glyphIndex_{-1, -1, -1, -1};
  std::unique_ptr<TSpeedButton> button_;
  TColor faultColor_ = clWindow;
  bool customDraw_ = true;
  TReferType referType_ = rtDot;
  bool fileDragable_ = false;
  // Tests the path off the window's thread; one per window, as its answers go to that window.
  std::unique_ptr<TFileChecker> pathCheck_;
};
