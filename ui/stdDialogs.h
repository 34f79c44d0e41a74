#pragma once
// Questions to the user: a beep chosen by the dialog type, then a modal yes/no dialog.
#include <string>

#include "MessageDialog.h"

// The system sound of the type's kind of message; none for mtCustom.
void BeepFor(TMsgDlgType type);

// Yes is the default button: Enter answers Yes. True when the user answered Yes.
bool AskYesNo(const std::wstring& text, TMsgDlgType type, int helpContext);

// No is the default button: Enter answers No. True when the user answered Yes.
bool AskYesNoDefaultNo(const std::wstring& text, TMsgDlgType type, int helpContext);
