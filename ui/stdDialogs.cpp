#include "stdDialogs.h"

#include "StdCtrls.h"

void BeepFor(TMsgDlgType type) {
  switch (type) {
  case mtWarning:
    MessageBeep(MB_ICONWARNING);
    break;
  case mtError:
    MessageBeep(MB_ICONERROR);
    break;
  case mtInformation:
    MessageBeep(MB_ICONINFORMATION);
    break;
  case mtConfirmation:
    MessageBeep(MB_ICONQUESTION);
    break;
  default:
    break;
  }
}

bool AskYesNo(const std::wstring& text, TMsgDlgType type, int helpContext) {
  BeepFor(type);
  return MessageDlg(text, type, mbYes | mbNo, helpContext) == mrYes;
}

bool AskYesNoDefaultNo(const std::wstring& text, TMsgDlgType type, int /*helpContext*/) {
  BeepFor(type);
  auto dialog = CreateMessageDialog(text, type, mbYes | mbNo);
  auto* yes = static_cast<TButton*>(dialog->FindChild(L"Yes"));
  auto* no = static_cast<TButton*>(dialog->FindChild(L"No"));
  yes->Default = false;
  yes->ShowAsDefault(false);
  no->Default = true;
  no->ShowAsDefault(true);
  dialog->ActiveControl = no;
  return ShowMessageDialog(std::move(dialog), TDialogEnd::deReleased) == mrYes;
}
