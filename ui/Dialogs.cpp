#include "Dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "Application.h"
#include "Errors.h"
#include "FileSystem.h"
#include "Layout.h"
#include "PathParts.h"
#include "ScopedWin.h"

namespace {
// Modal to the window the user works in, like the system's own dialogs.
HWND DialogOwner() {
  if (HWND active = GetActiveWindow()) return active;
  TForm* main = Application().MainForm();
  return main ? main->Handle() : nullptr;
}

// The shell's dialogs need COM on the calling thread.
class TOleScope {
public:
  TOleScope() : result_(OleInitialize(nullptr)) {}
  ~TOleScope() {
    if (SUCCEEDED(result_)) OleUninitialize();
  }
  TOleScope(const TOleScope&) = delete;
  TOleScope& operator=(const TOleScope&) = delete;

private:
  HRESULT result_;
};

std::wstring WithDelimiter(const std::wstring& folder) {
  return folder.empty() || folder.back() == L'\\' ? folder : folder + L'\\';
}

// A drive's root ("C:\") or a share's ("\\server\share\"), which has no parent to open.
bool IsRoot(const std::wstring& folder) {
  if (folder.size() <= 3 && folder.size() >= 2 && folder[1] == L':') return true;
  if (folder.rfind(L"\\\\", 0) != 0) return false;
  return std::count(folder.begin() + 2, folder.end() - (folder.back() == L'\\' ? 1 : 0), L'\\') <= 1;
}

// The single-line edit of the directory's name.
class TEdit : public TControl {
public:
  explicit TEdit(TControl* parent) : TControl(parent) {
    CreateHandle(L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  }
};

// The subfolders of the folder shown; a double click opens one.
class TFolderList : public TListBox {
public:
  explicit TFolderList(TControl* parent) : TListBox(parent, 16) {
    OnDrawItem = [](TListBox* list, int index, const RECT& rect, UINT) {
      RECT r = rect;
      list->Canvas.FillRect(r);
      r.left += 2;
      list->Canvas.DrawText(list->Item(index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
  }
  TNotifyEvent OnDblClick;

protected:
  void Notify(WORD code) override {
    if (code == LBN_DBLCLK && OnDblClick)
      OnDblClick(this);
    else
      TListBox::Notify(code);
  }
};
} // namespace

template <> struct TMakeControl<TEdit> {
  static TEdit* Make(TControl* p, const wchar_t*, const TSettings&) { return p->Add<TEdit>(); }
};
template <> struct TMakeControl<TFolderList> {
  static TFolderList* Make(TControl* p, const wchar_t*, const TSettings&) { return p->Add<TFolderList>(); }
};

namespace {
class TSelectDirDlg : public TForm {
public:
  TSelectDirDlg(TSelectDirOpts options, int helpContext) : options_(options), helpContext_(helpContext) {
    DesignCaption = L"ディレクトリの選択";
    DesignClientWidth = 400;
    DesignClientHeight = 264;
    BorderStyle = TBorderStyle::bsDialog;
    Position = TPosition::poScreenCenter;
  }
  const wchar_t* ClassName() const override { return L"TSelectDirDlg"; }

  TLabel* NameLabel = nullptr;
  TEdit* DirEdit = nullptr;
  TLabel* ListLabel = nullptr;
  TFolderList* DirList = nullptr;
  TLabel* DriveLabel = nullptr;
  TComboBox* DriveList = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* HelpButton = nullptr;
  std::wstring Folder; // the folder listed
  std::wstring Chosen; // the accepted path, once OK took it

  // Lists the folder's subfolders and puts its path into the edit.
  void Open(const std::wstring& folder);
  void Start(const std::wstring& directory);
  void OKClick(TObject*);
  void CancelClick(TObject*) { ModalResult = IDCANCEL; }
  void HelpClick(TObject*) { Application().HelpCommand(HELP_CONTEXT, ULONG_PTR(helpContext_)); }
  void DriveListClick(TObject*) { Open(DriveList->Text()); }

protected:
  void BuildControls() override;

private:
  TSelectDirOpts options_;
  int helpContext_;
};

using D = TSelectDirDlg;
using DRow = TLayoutRow<D>;
constexpr TAnchors LT = akLeft | akTop;
// clang-format off
const DRow DirLayout[] = {
    {Ctl<&D::NameLabel>, L"NameLabel", nullptr, 8, 8, 297, 12, LT, -1, L"ディレクトリ名(&N):", {.FocusControl = L"DirEdit"}},
    {Ctl<&D::DirEdit>, L"DirEdit", nullptr, 8, 24, 297, 21, LT, 0, nullptr, {}},
    {Ctl<&D::ListLabel>, L"ListLabel", nullptr, 8, 54, 297, 12, LT, -1, L"ディレクトリ(&D):", {.FocusControl = L"DirList"}},
    {Ctl<&D::DirList>, L"DirList", nullptr, 8, 70, 297, 140, LT, 1, nullptr, {}},
    {Ctl<&D::DriveLabel>, L"DriveLabel", nullptr, 8, 218, 297, 12, LT, -1, L"ドライブ(&V):", {.FocusControl = L"DriveList"}},
    {Ctl<&D::DriveList>, L"DriveList", nullptr, 8, 234, 297, 20, LT, 2, nullptr, {}, &D::DriveListClick},
    {Ctl<&D::OKButton>, L"OKButton", nullptr, 317, 24, 75, 25, LT, 3, L"OK", {.Default = true}, &D::OKClick},
    {Ctl<&D::CancelButton>, L"CancelButton", nullptr, 317, 56, 75, 25, LT, 4, L"キャンセル", {.Cancel = true},
     &D::CancelClick},
    {Ctl<&D::HelpButton>, L"HelpButton", nullptr, 317, 88, 75, 25, LT, 5, L"ヘルプ(&H)", {}, &D::HelpClick},
};
// clang-format on

void TSelectDirDlg::BuildControls() {
  BuildLayout(*this, DirLayout);
  HelpButton->SetVisible(helpContext_ != 0);
  DirList->OnDblClick = [this](TObject*) {
    const int i = DirList->ItemIndex();
    if (i < 0) return;
    const std::wstring name = DirList->Item(i);
    Open(name == L".." ? ParentFolder(Folder) : WithDelimiter(Folder) + name);
  };
  std::wstring drives(GetLogicalDriveStringsW(0, nullptr), L'\0');
  drives.resize(GetLogicalDriveStringsW(DWORD(drives.size()), drives.data()));
  for (size_t at = 0; at < drives.size();) {
    const size_t end = drives.find(L'\0', at);
    DriveList->Add(drives.substr(at, end - at));
    at = end + 1;
  }
}

void TSelectDirDlg::Open(const std::wstring& folder) {
  Folder = FullPathName(folder);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const TScopedFind find(FindFirstFileW((WithDelimiter(Folder) + L"*").c_str(), &data));
  for (bool more = bool(find); more; more = FindNextFileW(find.get(), &data)) {
    const std::wstring name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; });
  if (!IsRoot(Folder)) names.insert(names.begin(), L"..");
  DirList->SetItems(names);
  DirEdit->SetCaption(Folder);
  DriveList->SetItemIndex(-1);
  for (int i = 0; i < DriveList->Count(); ++i)
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, DriveList->Item(i).c_str(), 2, Folder.c_str(), 2) ==
        CSTR_EQUAL)
      DriveList->SetItemIndex(i);
}

// Lists the folder named, or the nearest one above it that exists, with the name as given.
void TSelectDirDlg::Start(const std::wstring& directory) {
  const std::wstring wanted = FullPathName(directory.empty() ? GetCurrentDir() : directory);
  std::wstring existing = wanted;
  while (!DirectoryExists(existing) && !IsRoot(existing)) existing = ParentFolder(existing);
  Open(DirectoryExists(existing) ? existing : GetCurrentDir());
  DirEdit->SetCaption(wanted);
}

void TSelectDirDlg::OKClick(TObject*) {
  std::wstring typed = DirEdit->Caption();
  typed.erase(0, typed.find_first_not_of(L' '));
  typed.erase(typed.find_last_not_of(L' ') + 1);
  if (typed.empty()) {
    MessageBeep(MB_OK);
    return;
  }
  const bool absolute = (typed.size() >= 2 && typed[1] == L':') || typed.rfind(L"\\\\", 0) == 0;
  const std::wstring path = FullPathName(absolute            ? typed
                                         : typed[0] == L'\\' ? Folder.substr(0, 2) + typed
                                                             : WithDelimiter(Folder) + typed);
  if (!DirectoryExists(path)) {
    if (!(options_ & sdAllowCreate)) {
      MessageBeep(MB_OK);
      return;
    }
    if ((options_ & sdPrompt) && MessageBoxW(Handle(), L"指定されたディレクトリが存在しません。作成しますか？", L"確認",
                                             MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
  }
  Chosen = path;
  ModalResult = IDOK;
}

} // namespace

bool TOpenDialog::Execute() {
  std::wstring filter = Filter.empty() ? L"すべてのファイル (*.*)|*.*" : Filter;
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0'); // the list ends with two nulls; c_str() gives the second
  // Room for any path the system takes, not only MAX_PATH.
  std::wstring file(32768, L'\0');
  FileName.copy(file.data(), std::min(FileName.size(), file.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = DialogOwner();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = DWORD(FilterIndex);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = DWORD(file.size());
  ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  ofn.Flags = OFN_EXPLORER;
  if (Options & ofHideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (Options & ofEnableSizing) ofn.Flags |= OFN_ENABLESIZING;
  if (Options & ofPathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
  if (Options & ofFileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
  if (Options & ofNoChangeDir) ofn.Flags |= OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return false;
  FileName = file.c_str();
  FilterIndex = int(ofn.nFilterIndex);
  return true;
}

namespace {
int CALLBACK BrowseCallback(HWND wnd, UINT msg, LPARAM, LPARAM data) {
  // Wine's browser may still fill its tree after this and fall back to the desktop; the
  // posted request arrives once the dialog's own loop runs, after the tree is complete.
  if (msg == BFFM_INITIALIZED) {
    SendMessageW(wnd, BFFM_SETSELECTIONW, TRUE, data);
    PostMessageW(wnd, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}
} // namespace

bool SelectDirectory(const std::wstring& caption, const std::wstring& root, std::wstring& directory) {
  TOleScope ole;
  PIDLIST_ABSOLUTE rootList = nullptr;
  if (!root.empty()) SHParseDisplayName(root.c_str(), nullptr, &rootList, 0, nullptr);
  BROWSEINFOW bi{};
  bi.hwndOwner = DialogOwner();
  bi.pidlRoot = rootList;
  bi.lpszTitle = caption.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  if (DirectoryExists(directory)) {
    bi.lpfn = BrowseCallback;
    bi.lParam = LPARAM(directory.c_str());
  }
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
  CoTaskMemFree(rootList);
  if (!chosen) return false;
  wchar_t path[MAX_PATH]; // the size SHGetPathFromIDListW writes into
  const bool ok = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  if (ok) directory = path;
  return ok;
}

bool SelectDirectory(std::wstring& directory, TSelectDirOpts options, int helpContext) {
  TSelectDirDlg dialog(options, helpContext);
  dialog.Create();
  dialog.Start(directory);
  if (dialog.ShowModal() != IDOK) return false;
  if ((options & sdPerformCreate) && !ForceDirectories(dialog.Chosen))
    throw Exception(FormatText(L"ディレクトリ %s を作成できません", dialog.Chosen));
  directory = dialog.Chosen;
  return true;
}
