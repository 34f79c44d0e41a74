#include "Main.h"

#include "CommandLine.h"
#include "Errors.h"
#include "IdeRegistry.h"
#include "PathParts.h"
#include "Registry.h"
#include "Application.h"

TQuorvane* Quorvane = nullptr;
std::wstring ExeDir;
std::wstring IdeAppPath;

namespace {
const wchar_t* const NormalBootItem = L"通常起動";

// Version names compare like the system compares them without regard to case.
int IndexOfText(const TComboBox& box, const std::wstring& text) {
  for (int i = 0; i < box.Count(); ++i)
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, box.Item(i).c_str(), -1, text.c_str(), -1) == CSTR_EQUAL)
      return i;
  return -1;
}
} // namespace

TQuorvane::TQuorvane() {
  DesignCaption = L"Delphi ";
  DesignClientWidth = 423;
  DesignClientHeight = 324;
  Position = TPosition::poScreenCenter;
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TQuorvane::~TQuorvane() = default;

TRegistryHive& TQuorvane::Registry() {
  if (!registry_) registry_ = std::make_unique<TWin32Registry>();
  return *registry_;
}

void TQuorvane::FormCreate(TObject* sender) {
  IDEVersion->SetItems(ListIdeVersions(Registry()));
  const std::wstring wanted = ParamStr(GetCommandLineW(), 1);
  if (!wanted.empty()) IDEVersion->SetItemIndex(IndexOfText(*IDEVersion, wanted));
  if (IDEVersion->ItemIndex() < 0 && IDEVersion->Count() > 0) IDEVersion->SetItemIndex(0);
  ActiveProjects->SetItemIndex(0);
  ActiveProjectsClick(sender);
  IDEVersionClick(sender);
  if (HistoryProjects->Count() > 0) HistoryProjects->SetItemIndex(0);
}

void TQuorvane::FormDestroy(TObject*) {}

void TQuorvane::ActiveProjectsClick(TObject*) {
  Delete->SetEnabled(ActiveProjects->ItemIndex() > 0);
  Up->SetEnabled(Delete->Enabled() && ActiveProjects->Count() > 2);
  Down->SetEnabled(Up->Enabled());
}

void TQuorvane::AddClick(TObject*) {}
void TQuorvane::DeleteClick(TObject*) {}
void TQuorvane::UpDownClick(TObject*) {}
void TQuorvane::ClearAllHistoryClick(TObject*) {}
void TQuorvane::AddProjectActiveClick(TObject*) {}

void TQuorvane::IDEVersionClick(TObject*) {
  HistoryProjects->Clear();
  LoadClosedProjects(IDEVersion->Text());
}

void TQuorvane::OpenBinDirClick(TObject*) {}

void TQuorvane::AppExitClick(TObject*) { Close(); }

void TQuorvane::ShowHelpClick(TObject*) { Application().HelpCommand(HELP_CONTENTS, 0); }

void TQuorvane::ProjectsViewDrawItem(TListBox* control, int index, const RECT& rect, UINT state) {
  TCanvas& canvas = control->Canvas;
  const std::wstring t = control->Item(index);
  RECT r = rect;
  const bool normal = t == NormalBootItem;
  if (state & ODS_SELECTED) {
    canvas.BrushColor = clHighlight;
    canvas.Font.Color = clHighlightText;
  } else if (normal) {
    canvas.BrushColor = 0xE0F8FF;
    canvas.Font.Color = clBlack;
  } else {
    canvas.BrushColor = clWindow;
    canvas.Font.Color = clWindowText;
  }
  canvas.FillRect(r);
  canvas.SetBkMode(TRANSPARENT);
  if (state & ODS_SELECTED) canvas.DrawFocusRect(r);
  const bool dpr =
      CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, ExtractFileExt(t).c_str(), -1, L".dpr", -1) == CSTR_EQUAL;
  if (ImageList) ImageList->Draw(canvas.Handle(), r.left, r.top, (dpr || normal) ? 0 : 1);
  r.left += 16 + 2;
  const std::wstring name = ExtractFileName(t);
  canvas.DrawText(name, r, DT_VCENTER);
  r.left += canvas.TextWidth(name);
  if (!normal) {
    std::wstring folder = L"(" + ExtractFolder(t) + L")";
    canvas.DrawText(folder, r, DT_PATH_ELLIPSIS | DT_VCENTER);
  }
}

void LoadClosedProjects(const std::wstring& version) {
  TListBox* list = Quorvane->HistoryProjects;
  list->BeginUpdate();
  try {
    ::LoadClosedProjects(Quorvane->Registry(), version, IdeAppPath, [list](const std::wstring& p) { list->Add(p); });
  } catch (...) {
    list->EndUpdate();
    throw;
  }
  list->EndUpdate();
}

void EraseClosedProjects(const std::wstring& version) { ::EraseClosedProjects(Quorvane->Registry(), version); }
