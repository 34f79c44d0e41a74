#pragma once
// The message dialog: an icon and caption by type, the message, and a row of buttons
// whose controls carry the buttons' names ("Yes", "No", ...) so callers can find them.
#include <cstdint>
#include <memory>
#include <string>

#include "Forms.h"

enum TMsgDlgType : std::uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

constexpr int mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrYes = IDYES, mrNo = IDNO;

class TMessageForm : public TForm {
public:
  TMessageForm(const std::wstring& message, TMsgDlgType type, TMsgDlgButtons buttons);
  const wchar_t* ClassName() const override { return L"TMessageForm"; }

protected:
  void BuildControls() override;

private:
  std::wstring message_;
  TMsgDlgType type_;
  TMsgDlgButtons buttons_;
  int textWidth_ = 0, textHeight_ = 0;
};

// Builds the dialog without showing it: centred on the screen, the first button the
// default one and holding the focus, No or Cancel the cancel button.
std::unique_ptr<TMessageForm> CreateMessageDialog(const std::wstring& message, TMsgDlgType type,
                                                  TMsgDlgButtons buttons);

// How a dialog goes once answered: destroyed before the call returns, or released, destroyed
// once the application next handles its messages.
enum class TDialogEnd { deAtOnce, deReleased };

// Shows the dialog modally and returns its modal result; the application then destroys it as
// any form of its own, also when the modal loop fails.
int ShowMessageDialog(std::unique_ptr<TMessageForm> dialog, TDialogEnd end);

// Shows the dialog modally and returns its modal result; the dialog is gone on return.
int MessageDlg(const std::wstring& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
