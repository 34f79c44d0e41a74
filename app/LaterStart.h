#pragma once
// The main window's answer to a later start of the program for the same settings file.
#include <string>
#include <vector>

#include "SingleInstance.h"

class TLaterStart : public THandOverReceiver {
public:
  // From the main window's first showing on; before it the window is still being made.
  void Open() { open_ = true; }

  // Not while the window is being made, a launch waits for the IDE, or the program ends: the
  // later start then waits and, once this run has let the lock go, opens a window of its own.
  bool Accepting() const override;

  // The one entry point for what a later start hands over: a version, then a project. Brings
  // the main window to the front (restored when minimised) and selects the version, as the
  // user would select it, or starts the project as a double-click on its entry would. With a
  // question open, that question comes to the front instead, and the arguments wait until it
  // is answered: a version changed under it could change what the answer does (the history a
  // Yes erases).
  bool Received(const std::vector<std::wstring>& args) override;

  // A later start during a launch that waits unseen (a start from the command line) brings
  // the waiting window to the front, with its way out, instead of leaving the user a box about
  // a window that is not there.
  void Refused() override;

private:
  bool open_ = false;
};
