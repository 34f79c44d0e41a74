// The main window as designed: every control with its parent, place and size at 96 pixels
// per inch, anchors, tab order, caption, settings and handler, in creation order.
#include "FileSystem.h"
#include "Layout.h"
#include "Main.h"
#include "ProjectListGestures.h"
#include "ProjectMarks.h"
#include "ProjectVersions.h"
#include "ResourceIds.h"

namespace {
using Q = TQuorvane;
using Row = TLayoutRow<Q>;
constexpr TAnchors LT = akLeft | akTop, RB = akRight | akBottom, All = akLeft | akTop | akRight | akBottom;

// The boot sound's path box: a file-open dialog for sound files, no dropped files.
TControl* MakeBootSound(Q& form, TControl* parent, const Row&) {
  auto* edit = parent->Add<TFilePathEdit>();
  edit->SetReferType(rtShowOpen);
  edit->Filter = L"サウンドファイル(*.wav)|*.wav";
  edit->SetFileDragable(false);
  form.BootSound = edit;
  return edit;
}

// The table keeps one row per control, as the layout is written down.
// clang-format off
const Row Layout[] = {
    // On the window.
    {Ctl<&Q::Label3>, L"Label3", nullptr, 4, 301, 64, 12, LT, -1, L"使用する&IDE", {.FocusControl = L"IDEVersion"}},
    {Ctl<&Q::TitlePanel>, L"TitlePanel", nullptr, 8, 8, 403, 93, LT, 0, nullptr,
     {.BevelOuter = TBevelCut::bvLowered, .BevelWidth = 2}},
    {Ctl<&Q::Image1>, L"Image1", L"TitlePanel", 2, 2, 399, 89, LT, -1, nullptr,
     {.Align = TAlign::alClient, .Stretch = true, .Bitmap = IDB_TITLEBANNER}},
    {Ctl<&Q::PageControl>, L"PageControl", nullptr, 0, 107, 423, 184, All, 1, nullptr, {}},
    // Page NormalBoot.
    {Ctl<&Q::NormalBoot>, L"NormalBoot", L"PageControl", 0, 0, 415, 157, LT, -1, L"通常起動(&B)", {.ImageIndex = 0}},
    {Ctl<&Q::Label1>, L"Label1", L"NormalBoot", 8, 8, 146, 12, LT, -1, L"現在進行中のプロジェクト(&P)", {}},
    {Ctl<&Q::Delete>, L"Delete", L"NormalBoot", 275, 3, 75, 25, LT, 0, L"削除(&D)", {.Disabled = true}, &Q::DeleteClick},
    {Ctl<&Q::ActiveProjects>, L"ActiveProjects", L"NormalBoot", 0, 32, 415, 125, LT, 1, nullptr,
     {.Align = TAlign::alBottom, .ItemHeight = 16, .Items = L"通常起動"}, &Q::ActiveProjectsClick,
     &Q::ProjectsViewDrawItem},
    {Ctl<&Q::Up>, L"Up", L"NormalBoot", 360, 4, 18, 16, LT, 2, L"▲", {.Tag = -1, .Disabled = true}, &Q::UpDownClick},
    {Ctl<&Q::Down>, L"Down", L"NormalBoot", 383, 12, 18, 16, LT, 3, L"▼", {.Tag = 1, .Disabled = true}, &Q::UpDownClick},
    {Ctl<&Q::Add>, L"Add", L"NormalBoot", 194, 3, 75, 25, LT, 4, L"追加(&A)", {}, &Q::AddClick},
    // Page HistoryBoot.
    {Ctl<&Q::HistoryBoot>, L"HistoryBoot", L"PageControl", 0, 0, 415, 157, LT, -1, L"最近開いたプロジェクト(&H)",
     {.ImageIndex = 1}},
    {Ctl<&Q::ClearAllHistory>, L"ClearAllHistory", L"HistoryBoot", 4, 3, 158, 25, LT, 0, L"りれきをすべてクリア(&C)", {},
     &Q::ClearAllHistoryClick},
    {Ctl<&Q::AddProjectActive>, L"AddProjectActive", L"HistoryBoot", 268, 3, 134, 25, LT, 1, L"現在進行中に追加(&A)", {},
     &Q::AddProjectActiveClick},
    {Ctl<&Q::HistoryProjects>, L"HistoryProjects", L"HistoryBoot", 0, 32, 415, 125, LT, 2, nullptr,
     {.Align = TAlign::alBottom, .ItemHeight = 16}, nullptr, &Q::ProjectsViewDrawItem},
    // Page BootOptions.
    {Ctl<&Q::BootOptions>, L"BootOptions", L"PageControl", 0, 0, 415, 157, LT, -1, L"その他の起動オプション(&O)",
     {.ImageIndex = 2}},
    {Ctl<&Q::Label2>, L"Label2", L"BootOptions", 4, 111, 92, 12, LT, -1, L"起動時サウンド(&T)", {}},
    {Ctl<&Q::NoProject>, L"NoProject", L"BootOptions", 0, 23, 203, 17, LT, 0, L"新規プロジェクトを作成しない(-&NP)", {}},
    {Ctl<&Q::ShowHeapMemory>, L"ShowHeapMemory", L"BootOptions", 0, 47, 203, 17, LT, 1, L"ヒープモニタを表示(-H&M)", {}},
    {Ctl<&Q::HeapVerify>, L"HeapVerify", L"BootOptions", 0, 71, 204, 17, LT, 2, L"ヒープベリファイ(-H&V)", {}},
    {Ctl<&Q::SplashScreen>, L"SplashScreen", L"BootOptions", 208, 3, 201, 105, LT, 3, L"スプラッシュスクリーン(&S)",
     {.Items = L"Delphiデフォルト\nMilvasuモデル1\nMilvasuモデル2\nQuorvaneフォルダのSplash.bmp\n表示しない",
      .ItemIndex = 0}},
    {MakeBootSound, L"BootSound", L"BootOptions", 104, 108, 309, 19, LT, 4, nullptr, {}},
    {Ctl<&Q::OpenBinDir>, L"OpenBinDir", L"BootOptions", 291, 131, 116, 25, LT, 5, L"&Binフォルダを開く", {},
     &Q::OpenBinDirClick},
    // Bottom row, on the window.
    {Ctl<&Q::Boot>, L"Boot", nullptr, 173, 294, 75, 25, RB, 2, L"起動(&E)", {.Default = true}, &Q::BootClick},
    {Ctl<&Q::ShowHelp>, L"ShowHelp", nullptr, 337, 294, 75, 25, RB, 3, L"ヘルプ(&H)", {}, &Q::ShowHelpClick},
    {Ctl<&Q::AppExit>, L"AppExit", nullptr, 253, 294, 75, 25, RB, 4, L"起動中止", {.Cancel = true}, &Q::AppExitClick},
    {Ctl<&Q::IDEVersion>, L"IDEVersion", nullptr, 80, 296, 81, 20, LT, 5, nullptr, {}, &Q::IDEVersionClick},
};
// clang-format on
} // namespace

void TQuorvane::LoadProjectImages() {
  // Drawn at these sizes; a row's picture takes the largest that fits its cell at the window's
  // density, so that none is ever stretched.
  struct TDrawn {
    int Size, Id;
  };
  static constexpr TDrawn Drawn[] = {
      {16, IDB_PROJECTIMAGES}, {20, IDB_PROJECTIMAGES20}, {24, IDB_PROJECTIMAGES24}, {32, IDB_PROJECTIMAGES32}};
  const TDrawn* pick = &Drawn[0];
  for (const TDrawn& d : Drawn)
    if (d.Size <= Scale(16)) pick = &d;
  if (ImageList && ImageList->Width() == pick->Size) return;
  auto list = std::make_unique<TImageList>(pick->Size, pick->Size);
  TBitmap images;
  if (images.LoadFromResource(GetModuleHandleW(nullptr), pick->Id)) list->AddMasked(images.Handle(), 0xFF00FF);
  ImageList = std::move(list);
}

void TQuorvane::DensityChanged() {
  TForm::DensityChanged();
  LoadProjectImages();
}

void TQuorvane::BuildControls() {
  BuildLayout(*this, Layout);
  LoadProjectImages();
  OnHelp = [this](TObject* s) { ShowHelpClick(s); };

  projectMarks_ = std::make_unique<TProjectMarks>(Handle(), *ActiveProjects, *HistoryProjects);
  // A removal may take the selected entry with it: the buttons follow.
  projectMarks_->OnRemoved = [this] { ActiveProjectsClick(this); };
  projectListGestures_ = std::make_unique<TProjectListGestures>(
      Handle(), TProjectListParts{ActiveProjects, HistoryProjects, Boot, Add, Delete, Up, Down, ClearAllHistory,
                                  AddProjectActive});
  projectListGestures_->AddProject = [this](const std::wstring& path) { AddProject(path); };
  // A drop selects what it added: the buttons follow.
  projectListGestures_->SelectionChanged = [this] { ActiveProjectsClick(this); };
  projectListGestures_->RemoveMissing = [this] { projectMarks_->RemoveMissing(); };
  projectListGestures_->Removing = [this] { return projectMarks_->Removing(); };
  Versions = std::make_unique<TProjectVersions>(*ActiveProjects, *IDEVersion, [this] { IDEVersionClick(IDEVersion); });
}
