#include "ProjectMarks.h"

#include <unordered_set>

#include "FileSystem.h"
#include "MissingProjects.h"
#include "ProjectRows.h"
#include "WindowMessages.h"
#include "stdDialogs.h"

namespace {
// Coming to the front tests the lists again at most this often: switching windows back and
// forth must not keep a slow share busy.
constexpr DWORD RecheckInterval = 3000;

// The entries of a list from first on that name files, each once, in list order.
std::vector<std::wstring> ProjectPaths(const TListBox& list, size_t first = 0) {
  std::vector<std::wstring> paths;
  std::unordered_set<std::wstring> seen;
  const auto& items = list.Items();
  paths.reserve(items.size());
  for (size_t i = first; i < items.size(); ++i)
    if (items[i] != NormalBootItem && seen.insert(items[i]).second) paths.push_back(items[i]);
  return paths;
}
} // namespace

TProjectMarks::TProjectMarks(HWND window, TListBox& actives, TListBox& history)
    : Exists(FileExists), window_(window), actives_(actives), history_(history),
      checker_(window, CM_PROJECTSCHECKED, FileExists), lastCheck_(GetTickCount()) {}

TProjectMarks::~TProjectMarks() = default;

bool TProjectMarks::DrawsMissing(const std::wstring& path) {
  const TFileState state = checker_.State(path);
  if (state == fsUnknown) checker_.Check(path);
  return state == fsMissing;
}

void TProjectMarks::Check(const TListBox& list) { checker_.Check(ProjectPaths(list)); }

void TProjectMarks::CheckAll() {
  Check(actives_);
  Check(history_);
  lastCheck_ = GetTickCount();
}

bool TProjectMarks::WindowMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  switch (msg) {
  case CM_PROJECTSCHECKED:
    Repaint(checker_.Receive());
    result = 0;
    return true;
  case CM_PROJECTSRETESTED:
    if (removal_) {
      removal_->Receive();
      if (!removal_->Pending()) AskRemoval();
    }
    result = 0;
    return true;
  case WM_ACTIVATE:
    // A drive may have come or gone while another window was in front.
    if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp) && GetTickCount() - lastCheck_ >= RecheckInterval) CheckAll();
    return false;
  // A question must not open under a menu or another question: it waits until they are gone.
  case WM_ENTERMENULOOP:
    inMenu_ = true;
    return false;
  case WM_EXITMENULOOP:
    inMenu_ = false;
    if (removal_ && !removal_->Pending()) PostMessageW(window_, CM_PROJECTSRETESTED, 0, 0);
    return false;
  case WM_ENABLE:
    if (wp && removal_ && !removal_->Pending()) PostMessageW(window_, CM_PROJECTSRETESTED, 0, 0);
    return false;
  }
  return false;
}

// Only rows in sight whose state changed: repainting whole lists while thousands of answers
// stream in would keep the window busy painting.
void TProjectMarks::Repaint(const std::unordered_set<std::wstring>& changed) {
  if (changed.empty()) return;
  for (TListBox* list : {&actives_, &history_}) {
    RECT client;
    GetClientRect(list->Handle(), &client);
    for (int i = list->TopIndex(); i < list->Count(); ++i) {
      const RECT r = list->ItemRect(i);
      if (r.top >= client.bottom) break;
      if (changed.count(list->Items()[size_t(i)])) InvalidateRect(list->Handle(), &r, TRUE);
    }
  }
}

void TProjectMarks::RemoveMissing() {
  if (removal_) return;
  // The normal start at index 0 is never removed, whatever its text.
  const std::vector<std::wstring> paths = ProjectPaths(actives_, 1);
  if (paths.empty()) return;
  // Answers given before the request may be stale (a drive that came back): a checker of its
  // own tests every file anew.
  removal_ = std::make_unique<TFileChecker>(window_, CM_PROJECTSRETESTED, Exists);
  removal_->Check(paths);
  waiting_.emplace(IDC_WAIT);
}

void TProjectMarks::AskRemoval() {
  if (inMenu_ || !IsWindowEnabled(window_)) return;
  const std::unique_ptr<TFileChecker> tested = std::move(removal_);
  waiting_.reset();
  // By the entries as they are now: the user may have changed the list while the files were
  // tested, and an entry added meanwhile was not tested.
  std::vector<std::wstring> gone;
  for (const auto& path : ProjectPaths(actives_, 1))
    if (tested->State(path) == fsMissing) gone.push_back(path);
  if (gone.empty()) {
    MessageDlg(L"見つからないプロジェクトはありません。", mtInformation, mbOK, 0);
  } else if (AskYesNo(RemoveMissingQuestion(gone), mtConfirmation, 0)) {
    Remove(gone);
  }
  // The marks take the new state of the disk.
  CheckAll();
}

void TProjectMarks::Remove(const std::vector<std::wstring>& gone) {
  const std::unordered_set<std::wstring> paths(gone.begin(), gone.end());
  std::vector<int> indexes;
  for (int i = 1; i < actives_.Count(); ++i)
    if (paths.count(actives_.Items()[size_t(i)])) indexes.push_back(i);
  if (indexes.empty()) return;
  // The selection stays on its entry, or goes to the normal start with it, as after a delete.
  actives_.DeleteItems(indexes);
  if (actives_.ItemIndex() < 0) actives_.SetItemIndex(0);
  if (OnRemoved) OnRemoved();
}
