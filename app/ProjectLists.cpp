// What the two project lists do beyond the buttons, as users of any launcher expect: a
// double-click starts, keys delete and move, a context menu, files dropped from Explorer, and
// typing a project's name to find it.
#include <algorithm>

#include "Clipboard.h"
#include "Errors.h"
#include "FileSystem.h"
#include "Main.h"
#include "Menus.h"
#include "PathParts.h"
#include "stdDialogs.h"
#include "stdFiles.h"
#include "stdVCLCtrl.h"

namespace {
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool AltOrShiftDown() { return GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0; }
} // namespace

void TQuorvane::WireProjectLists() {
  for (TListBox* list : {ActiveProjects, HistoryProjects}) {
    list->OnDblClick = [this](TObject* s) { ProjectsViewDblClick(s); };
    list->OnContextPopup = [this](TListBox* l, POINT at) { ProjectsViewContextPopup(l, at); };
    // Typing finds a project by its file's name; every entry's folder starts with a drive.
    list->SearchText = [](const std::wstring& item) { return ExtractFileName(item); };
  }
  ActiveProjects->OnKeyDown = [this](TListBox*, UINT vk) { return ActiveProjectsKeyDown(vk); };
  ActiveProjects->OnDropFiles = [this](TListBox*, const std::vector<std::wstring>& f) { ActiveProjectsDropFiles(f); };
  ActiveProjects->AcceptFiles(true);
  OnHelp = [this](TObject* s) { ShowHelpClick(s); };
}

// The list's page is in front and its entry selected, so Boot starts with that entry.
void TQuorvane::ProjectsViewDblClick(TObject* sender) { BootClick(sender); }

bool TQuorvane::ActiveProjectsKeyDown(UINT vk) {
  if (AltOrShiftDown()) return false;
  TButton* button = nullptr;
  if (vk == VK_DELETE && !CtrlDown())
    button = Delete;
  else if ((vk == VK_UP || vk == VK_DOWN) && CtrlDown())
    button = vk == VK_UP ? Up : Down;
  if (!button) return false;
  // Taken even where the button is disabled, so that Ctrl+arrows never move the selection
  // instead.
  if (button->Enabled()) {
    if (button == Delete)
      DeleteClick(button);
    else
      UpDownClick(button);
  }
  return true;
}

void TQuorvane::ActiveProjectsDropFiles(const std::vector<std::wstring>& files) {
  // As the file dialog's "all files" pair allows any file; folders are no projects.
  for (const std::wstring& file : files)
    if (!DirectoryExists(file)) AddProject(file);
}

void TQuorvane::ProjectsViewContextPopup(TListBox* list, POINT at) {
  const bool actives = list == ActiveProjects;
  const int index = list->ItemIndex();
  // The normal-start entry, and an empty history, have no file.
  const bool file = index >= 0 && !(actives && index == 0);
  const std::wstring path = index >= 0 ? list->Item(index) : std::wstring();
  TPopupMenu menu;
  menu.Items.push_back({L"起動(&E)", [this, list](TObject*) { BootClick(list); }, index >= 0});
  menu.Items.push_back({L"フォルダを開く(&F)", [this, path](TObject*) { OpenProjectFolder(path); }, file});
  menu.Items.push_back({L"パスをコピー(&C)", [this, path](TObject*) { CopyTextToClipboard(Handle(), path); }, file});
  menu.Items.push_back({L"-", nullptr, true});
  if (actives) {
    menu.Items.push_back({L"削除(&D)", [this](TObject*) { DeleteClick(Delete); }, Delete->Enabled()});
    menu.Items.push_back({L"見つからないプロジェクトを削除(&R)", [this](TObject* s) { RemoveMissingProjects(s); },
                          !MissingProjects().empty()});
  } else {
    menu.Items.push_back({L"現在進行中に追加(&A)", [this](TObject* s) { AddProjectActiveClick(s); }, index >= 0});
  }
  menu.Popup(at.x, at.y);
}

void TQuorvane::OpenProjectFolder(const std::wstring& path) {
  const std::wstring folder = ExtractFolder(path);
  if (!DirectoryExists(folder)) throw Exception(L"フォルダが見つかりません: " + folder);
  // Explorer opens the folder with the project selected; without the file, just the folder.
  const std::wstring parameters = FileExists(path) ? L"/select,\"" + path + L"\"" : L"\"" + folder + L"\"";
  if (!SpawnAndWait(L"explorer.exe", parameters, SW_SHOWNORMAL, wmNone))
    throw Exception(L"フォルダを開けません: " + folder);
}

// Indexes of the projects in progress whose files are missing; never the normal start.
std::vector<int> TQuorvane::MissingProjects() const {
  std::vector<int> missing;
  for (int i = 1; i < ActiveProjects->Count(); ++i)
    if (ProjectMissing(ActiveProjects->Item(i))) missing.push_back(i);
  return missing;
}

void TQuorvane::RemoveMissingProjects(TObject* sender) {
  const std::vector<int> missing = MissingProjects();
  if (missing.empty()) return;
  if (!AskYesNo(L"見つからないプロジェクトを " + std::to_wstring(missing.size()) + L" 件削除しますか？", mtConfirmation, 0))
    return;
  // The selection stays on its entry, or goes to the normal start with it, as after a delete.
  int selected = ActiveProjects->ItemIndex();
  for (auto i = missing.rbegin(); i != missing.rend(); ++i) {
    ActiveProjects->Delete(*i);
    if (*i == selected)
      selected = 0;
    else if (*i < selected)
      --selected;
  }
  ActiveProjects->SetItemIndex(selected);
  ActiveProjectsClick(sender);
}
