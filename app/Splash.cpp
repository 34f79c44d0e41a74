#include "Splash.h"

#include "Application.h"
#include "Errors.h"
#include "Layout.h"
#include "Main.h"
#include "ResourceIds.h"

TShowSplash* ShowSplash = nullptr;

namespace {
using S = TShowSplash;
using Row = TLayoutRow<S>;

// clang-format off
const Row Layout[] = {
    {Ctl<&S::SplashImage>, L"SplashImage", nullptr, 0, 0, 169, 113, akLeft | akTop, -1, nullptr, {.AutoSize = true}},
};
// clang-format on

void LoadBuiltIn(TBitmap& picture, int id) {
  if (!picture.LoadFromResource(GetModuleHandleW(nullptr), id))
    throw Exception(L"スプラッシュの画像がありません: " + std::to_wstring(id));
}
} // namespace

TShowSplash::TShowSplash() {
  DesignCaption = L"ShowSplash";
  DesignClientWidth = 169;
  DesignClientHeight = 113;
  BorderStyle = TBorderStyle::bsNone;
  AutoSize = true;
  Position = TPosition::poDesktopCenter;
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TShowSplash::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  if (TForm* main = Application().MainForm()) params.WndParent = main->Handle();
}

void TShowSplash::BuildControls() { BuildLayout(*this, Layout); }

// The form fires OnShow at the first show only, so the picture is loaded once.
void TShowSplash::FormShow(TObject*) {
  TBitmap& picture = SplashImage->Picture;
  switch (Quorvane->SplashScreen->ItemIndex()) {
  case 1:
    LoadBuiltIn(picture, IDB_SPLASH1);
    break;
  case 2:
    LoadBuiltIn(picture, IDB_SPLASH2);
    break;
  case 3: {
    const std::wstring file = ExeDir + L"Splash.bmp";
    if (!picture.LoadFromFile(file)) throw Exception(L"スプラッシュの画像を読み込めません: " + file);
    break;
  }
  default:
    return;
  }
  // The picture's size becomes the image's own, so that laying out the resized window keeps it.
  SplashImage->SetBounds(0, 0, picture.Width(), picture.Height());
  SplashImage->PictureChanged();
}
