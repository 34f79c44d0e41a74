#include "ProjectListGestures.h"

#include "Clipboard.h"
#include "Errors.h"
#include "FileSystem.h"
#include "Menus.h"
#include "PathParts.h"
#include "ProjectRows.h"
#include "ScopedWin.h"
#include "stdFiles.h"

namespace {
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool AltOrShiftDown() { return GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0; }

// A button pressed by its gesture acts only where the user could press it.
void Press(TButton* button) {
  if (button->Enabled()) button->Click();
}

void OpenProjectFolder(const std::wstring& path) {
  const std::wstring folder = ExtractFolder(path);
  if (!DirectoryExists(folder)) throw Exception(L"フォルダが見つかりません: " + folder);
  // Explorer opens the folder with the project selected; without the file, just the folder.
  const std::wstring parameters = FileExists(path) ? L"/select,\"" + path + L"\"" : L"\"" + folder + L"\"";
  if (!SpawnAndWait(L"explorer.exe", parameters, SW_SHOWNORMAL, wmNone))
    throw Exception(L"フォルダを開けません: " + folder);
}
} // namespace

TProjectListGestures::TProjectListGestures(HWND window, const TProjectListParts& parts)
    : window_(window), parts_(parts) {
  for (TListBox* list : {parts_.Actives, parts_.History}) {
    // The list's page is in front and its entry selected, so Boot starts with that entry.
    list->OnDblClick = [this](TObject*) { Press(parts_.Boot); };
    list->OnContextPopup = [this](TListBox* l, int index, POINT at) { ContextPopup(l, index, at); };
    // Typing finds a project by its file's name; every entry's folder starts with a drive.
    list->SearchText = [](const std::wstring& item) { return ExtractFileName(item); };
    list->OnItemHint = [this](TListBox* l, int index) { return Hint(l, index); };
  }
  parts_.Actives->OnKeyDown = [this](TListBox*, UINT vk) { return ActivesKeyDown(vk); };
  parts_.Actives->OnDropFiles = [this](TListBox*, const std::vector<std::wstring>& f) { DropFiles(f); };
  parts_.Actives->AcceptFiles(true);
}

bool TProjectListGestures::ActivesKeyDown(UINT vk) {
  if (AltOrShiftDown()) return false;
  TButton* button = nullptr;
  if (vk == VK_DELETE && !CtrlDown())
    button = parts_.Delete;
  else if ((vk == VK_UP || vk == VK_DOWN) && CtrlDown())
    button = vk == VK_UP ? parts_.Up : parts_.Down;
  if (!button) return false;
  // Taken even where the button is disabled, so that Ctrl+arrows never move the selection
  // instead.
  Press(button);
  return true;
}

// The last file added is selected and scrolled into sight, so that the user sees the drop land.
void TProjectListGestures::DropFiles(const std::vector<std::wstring>& files) {
  bool added = false;
  // As the file dialog's "all files" pair allows any file; folders are no projects.
  for (const std::wstring& file : files)
    if (!DirectoryExists(file)) {
      AddProject(file);
      added = true;
    }
  if (!added) return;
  parts_.Actives->SetItemIndex(parts_.Actives->Count() - 1);
  if (SelectionChanged) SelectionChanged();
}

// Over a row, what concerns that row and the list; on the empty part below the rows, only what
// concerns the whole list.
void TProjectListGestures::ContextPopup(TListBox* list, int index, POINT at) {
  const bool actives = list == parts_.Actives;
  TPopupMenu menu;
  if (index >= 0) {
    // The normal-start entry has no file.
    const bool file = !(actives && index == 0);
    const std::wstring path = list->Item(index);
    menu.Items.push_back({L"起動(&E)", [this](TObject*) { Press(parts_.Boot); }, true});
    menu.Items.push_back({L"フォルダを開く(&F)", [path](TObject*) { OpenProjectFolder(path); }, file});
    menu.Items.push_back({L"パスをコピー(&C)", [this, path](TObject*) { CopyTextToClipboard(window_, path); }, file});
    menu.Items.push_back({L"-", nullptr, true});
    if (actives)
      menu.Items.push_back({L"削除(&D)", [this](TObject*) { Press(parts_.Delete); }, parts_.Delete->Enabled()});
    else
      menu.Items.push_back({L"現在進行中に追加(&A)", [this](TObject*) { Press(parts_.AddProjectActive); }, true});
  } else if (actives) {
    menu.Items.push_back({L"追加(&A)...", [this](TObject*) { Press(parts_.Add); }, parts_.Add->Enabled()});
  } else {
    menu.Items.push_back({L"りれきをすべてクリア(&C)", [this](TObject*) { Press(parts_.ClearAllHistory); },
                          list->Count() > 0 && parts_.ClearAllHistory->Enabled()});
  }
  if (actives)
    menu.Items.push_back({L"見つからないプロジェクトを削除(&R)", [this](TObject*) { RemoveMissing(); },
                          list->Count() > 1 && !(Removing && Removing())});
  menu.Popup(at.x, at.y);
}

std::wstring TProjectListGestures::Hint(TListBox* list, int index) const {
  const std::wstring t = list->Item(index);
  if (t == NormalBootItem) return std::wstring();
  const std::wstring name = ExtractFileName(t), folder = L"(" + ExtractFolder(t) + L")";
  TWindowDC dc(list->Handle());
  TSelectObject font(dc.get(), HGDIOBJ(SendMessageW(list->Handle(), WM_GETFONT, 0, 0)));
  SIZE n{}, f{};
  GetTextExtentPoint32W(dc.get(), name.c_str(), int(name.size()), &n);
  GetTextExtentPoint32W(dc.get(), folder.c_str(), int(folder.size()), &f);
  // As the row is drawn: the name after the picture, the folder right after the name.
  return list->Scale(RowTextLeft) + n.cx + f.cx > list->ClientWidth() ? t : std::wstring();
}
