#pragma once
// The splash window: the picture chosen in the main window, borderless, as large as the
// picture and centred on the desktop, while the IDE loads.
#include "Forms.h"
#include "StdCtrls.h"

class TShowSplash : public TForm {
public:
  TShowSplash();
  const wchar_t* ClassName() const override { return L"TShowSplash"; }
  // Owned by the main window: kept above it, and without a taskbar button of its own.
  void CreateParams(TCreateParams& params) override;
  // Esc and the buttons stay with the main window while the picture shows.
  bool ActivatesWhenShown() const override { return false; }

  TImage* SplashImage = nullptr;

  void FormShow(TObject* sender);

protected:
  void BuildControls() override;
};

// The splash window of the launch in progress, if it shows one.
extern TShowSplash* ShowSplash;
