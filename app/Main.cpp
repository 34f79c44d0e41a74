#include "Main.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "Application.h"
#include "Dialogs.h"
#include "Errors.h"
#include "FileSystem.h"
#include "FormSettings.h"
#include "HelpWindow.h"
#include "IdeRegistry.h"
#include "PathParts.h"
#include "ProjectListGestures.h"
#include "ProjectMarks.h"
#include "ProjectRows.h"
#include "ProjectVersions.h"
#include "Registry.h"
#include "ResourceIds.h"
#include "SettingsFile.h"
#include "SystemError.h"
#include "TaskbarJumpList.h"
#include "TextFileSystem.h"
#include "stdDialogs.h"
#include "stdFiles.h"
#include "stdInt.h"
#include "stdVCLCtrl.h"

TQuorvane* Quorvane = nullptr;
std::wstring ExeDir;
std::wstring IdeAppPath;

namespace {
std::wstring LoadText(UINT id) {
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? std::wstring(text, size_t(length)) : std::wstring();
}
} // namespace

TQuorvane::TQuorvane(std::wstring version) : requestedVersion_(std::move(version)) {
  DesignCaption = L"Delphi ";
  DesignClientWidth = 423;
  DesignClientHeight = 324;
  Position = TPosition::poScreenCenter;
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TQuorvane::~TQuorvane() = default;

TTextFileSystem& TQuorvane::Files() {
  if (!files_) files_ = std::make_unique<TWin32TextFileSystem>();
  return *files_;
}

TRegistryHive& TQuorvane::Registry() {
  if (!registry_) registry_ = std::make_unique<TWin32Registry>();
  return *registry_;
}

// Steps in the order the window fills itself; an error ends the handler where it happens and
// the window opens with what it has by then.
void TQuorvane::FormCreate(TObject* sender) {
  IDEVersion->SetItems(ListIdeVersions(Registry()));
  if (!requestedVersion_.empty()) IDEVersion->SetItemIndex(IndexOfText(*IDEVersion, requestedVersion_));

  // A file that cannot be read (locked by another program) leaves this run on the defaults,
  // told once the window is filled; the close then keeps the file as it is.
  TFormSettings s;
  std::exception_ptr unread;
  try {
    TMemIniFileEx ini(SettingsFile(), Files(), SettingsPlace().StartFrom);
    s.Load(ini);
    settingsLoaded_ = true;
  } catch (const Exception&) {
    unread = std::current_exception();
    s = TFormSettings();
  } catch (const std::bad_alloc&) {
    // Within the size limit a 32-bit run can still run out of room; it is a file this run
    // cannot read, and so one it never writes over.
    unread = std::make_exception_ptr(
        EFileError(L"設定ファイル \"" + SettingsFile() + L"\" を読み込むためのメモリが足りません。"));
    s = TFormSettings();
  }
  ActiveProjects->SetItems(s.Actives);
  Versions->Load(s.Versions);
  projectMarks_->Check(*ActiveProjects);
  NoProject->SetChecked(s.NoProject);
  ShowHeapMemory->SetChecked(s.ShowHeapMemory);
  HeapVerify->SetChecked(s.HeapVerify);
  SplashScreen->SetItemIndex(s.Splash);
  ActiveProjects->SetItemIndex(FitRange(s.ActiveItemIndex, 0, ActiveProjects->Count() - 1, false));
  if (IDEVersion->ItemIndex() < 0 && IDEVersion->Count() > 0) {
    const int last = IndexOfText(*IDEVersion, s.LastUseIDE);
    IDEVersion->SetItemIndex(last >= 0 ? last : 0);
  }
  BootSound->SetText(s.BootSnd);

  ActiveProjectsClick(sender);
  IDEVersionClick(sender);
  if (HistoryProjects->Count() > 0) HistoryProjects->SetItemIndex(0);
  if (unread) std::rethrow_exception(unread);
}

void TQuorvane::FormDestroy(TObject*) {
  // A run that never read the file would write its defaults over the user's list; the user
  // must still learn that this run's changes are not kept.
  if (!settingsLoaded_)
    throw EFileError(L"設定ファイル \"" + SettingsFile() + L"\" は起動時に読み込めなかったため、今回の変更は保存されません。");
  const TFormSettings s = Current();
  try {
    ForceDirectories(ExtractFolder(SettingsFile()));
    TMemIniFileEx ini(SettingsFile(), Files(), SettingsPlace().StartFrom);
    s.Save(ini);
  } catch (const EFileError& e) {
    // A failed save leaves the old bytes unless it says otherwise; the user learns which.
    const bool kept = !e.Damaged() && FileExists(SettingsFile());
    throw EFileError(e.Message() + L"\n今回の変更は保存されません。" + (kept ? L"以前の設定はそのまま残っています。" : L""),
                     e.Damaged());
  } catch (const Exception& e) {
    throw EFileError(e.Message() + L"\n今回の変更は保存されません。");
  }
  if (JumpList) JumpList->Write(Application().ExeName(), s.Actives, s.Versions);
}

TFormSettings TQuorvane::Current() const {
  TFormSettings s;
  s.NoProject = NoProject->Checked();
  s.ShowHeapMemory = ShowHeapMemory->Checked();
  s.HeapVerify = HeapVerify->Checked();
  s.Splash = SplashScreen->ItemIndex();
  s.ActiveItemIndex = ActiveProjects->ItemIndex();
  s.LastUseIDE = IDEVersion->Text();
  s.BootSnd = BootSound->Text();
  s.Actives = ActiveProjects->Items();
  s.Versions = Versions->All();
  return s;
}

void TQuorvane::ActiveProjectsClick(TObject*) {
  Delete->SetEnabled(ActiveProjects->ItemIndex() > 0);
  Up->SetEnabled(Delete->Enabled() && ActiveProjects->Count() > 2);
  Down->SetEnabled(Up->Enabled());
}

void TQuorvane::AddClick(TObject*) {
  TOpenDialog dialog;
  // Only where a later IDE is installed do its project files join the filter, so that a
  // machine with the old IDE alone sees the dialog it always saw.
  const auto versions = ListIdeVersionKeys(Registry());
  const bool later = std::any_of(versions.begin(), versions.end(), [](const TIdeVersion& v) { return v.Later; });
  dialog.Filter = LoadText(later ? IDS_PROJECTFILTER_LATER : IDS_PROJECTFILTER);
  dialog.FilterIndex = 1;
  dialog.Options = ofHideReadOnly | ofEnableSizing;
  if (dialog.Execute()) AddProject(dialog.FileName);
}

void TQuorvane::DeleteClick(TObject* sender) {
  if (!AskYesNo(L"削除しますか？", mtConfirmation, 0)) return;
  ActiveProjects->Delete(ActiveProjects->ItemIndex());
  ActiveProjects->SetItemIndex(0);
  ActiveProjectsClick(sender);
}

// An exchange, not a rotation: stepping past either end swaps with the entry at the other.
void TQuorvane::UpDownClick(TObject* sender) {
  const int selected = ActiveProjects->ItemIndex();
  const int step = static_cast<TControl*>(sender)->Tag;
  const int target = FitRange(selected + step, 1, ActiveProjects->Count() - 1, true);
  ActiveProjects->Exchange(selected, target);
  ActiveProjects->SetItemIndex(target);
  ActiveProjectsClick(sender);
}

void TQuorvane::ClearAllHistoryClick(TObject*) {
  if (!AskYesNoDefaultNo(L"りれきをすべて削除しますか？", mtConfirmation, 0)) return;
  // Whatever the registry let go of, the list then shows what it still holds: a history that
  // stayed must not look erased until the next start brings it back.
  std::exception_ptr failed;
  try {
    EraseClosedProjects(IDEVersion->Text());
  } catch (const Exception&) {
    failed = std::current_exception();
  }
  IDEVersionClick(this);
  if (failed) std::rethrow_exception(failed);
}

void TQuorvane::AddProjectActiveClick(TObject*) {
  // With no history entry selected there is nothing to add; an empty entry would only be
  // dropped again by the next save.
  if (HistoryProjects->ItemIndex() < 0) return;
  AddProject(ListSelectedText(*HistoryProjects));
}

void TQuorvane::IDEVersionClick(TObject*) {
  HistoryProjects->Clear();
  LoadClosedProjects(IDEVersion->Text());
  projectMarks_->Check(*HistoryProjects);
}

void TQuorvane::OpenBinDirClick(TObject*) {
  if (IdeAppPath.empty()) throw Exception(L"bin フォルダを開けません: " + NoProgramText(IDEVersion->Text()));
  const std::wstring folder = ExtractFolder(IdeAppPath);
  if (!DirectoryExists(folder)) throw Exception(L"フォルダが見つかりません: " + folder);
  // The shell's results up to 32 are its errors, which share their numbers with the system's.
  if (const int result = ShellRun(folder, SW_SHOW, false); result <= 32)
    throw Exception(L"フォルダを開けません: " + folder + L"\n" + SystemErrorText(DWORD(result)));
}

void TQuorvane::AppExitClick(TObject*) { Close(); }

// The help file where one lies beside the program; current Windows has no viewer for it and
// the file is not shipped, so otherwise the help the program carries.
void TQuorvane::ShowHelpClick(TObject*) {
  if (FileExists(Application().HelpFile))
    Application().HelpCommand(HELP_CONTENTS, 0);
  else
    ShowBuiltInHelp();
}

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
  // A selected row keeps the highlight colours, so that its text stays readable.
  if (!normal && projectMarks_->DrawsMissing(t) && !(state & ODS_SELECTED)) canvas.Font.Color = clGrayText;
  canvas.FillRect(r);
  canvas.SetBkMode(TRANSPARENT);
  if (state & ODS_SELECTED) canvas.DrawFocusRect(r);
  const bool dpr =
      CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, ExtractFileExt(t).c_str(), -1, L".dpr", -1) == CSTR_EQUAL;
  if (ImageList) ImageList->Draw(canvas.Handle(), r.left, r.top, (dpr || normal) ? 0 : 1);
  r.left += control->Scale(RowTextLeft);
  const std::wstring name = ExtractFileName(t);
  canvas.DrawText(name, r, DT_VCENTER | DT_NOPREFIX);
  r.left += canvas.TextWidth(name);
  if (!normal) {
    std::wstring folder = L"(" + ExtractFolder(t) + L")";
    canvas.DrawText(folder, r, DT_PATH_ELLIPSIS | DT_VCENTER | DT_NOPREFIX);
  }
}

// Its file is tested at once, so that the count of missing projects knows it even before it
// scrolls into sight.
void TQuorvane::AddProject(const std::wstring& path) {
  ActiveProjects->Add(path);
  projectMarks_->Check(path);
}

LRESULT TQuorvane::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (projectMarks_ && projectMarks_->WindowMessage(msg, wp, lp, result)) return result;
  return TForm::WndProc(msg, wp, lp);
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
