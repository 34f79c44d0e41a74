#pragma once
// The help the program carries itself, for when no help file lies beside it: the window's
// parts, the keys, where the settings live, the version and the program's folder. Modeless,
// like the help viewer it stands in for, and owned by the main window.
#include <string>

#include "Forms.h"
#include "StdCtrls.h"

class TQuorvaneHelp : public TForm {
public:
  TQuorvaneHelp();
  const wchar_t* ClassName() const override { return L"TQuorvaneHelp"; }

  TCustomMemo* Body = nullptr;
  TButton* CloseButton = nullptr;

  void FormCreate(TObject* sender);
  void CloseButtonClick(TObject* sender);

protected:
  void BuildControls() override;
};

// The text of the help for the program at exePath, which keeps its settings in settingsFile.
std::wstring BuiltInHelpText(const std::wstring& exePath, const std::wstring& settingsFile);

// Shows the help window, made at the first call and brought to the front at every later one.
void ShowBuiltInHelp();
