#pragma once
// What the two project lists do beyond the window's buttons, as users of any launcher expect: a
// double-click starts, keys delete and move, a context menu, files dropped from Explorer, typing
// a project's name finds it, and a tooltip shows a shortened folder in full. A gesture does what
// its button does, by pressing it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "StdCtrls.h"

// The window's lists and the buttons the gestures press.
struct TProjectListParts {
  TListBox* Actives = nullptr;
  TListBox* History = nullptr;
  TButton* Boot = nullptr;
  TButton* Add = nullptr;
  TButton* Delete = nullptr;
  TButton* Up = nullptr;
  TButton* Down = nullptr;
  TButton* ClearAllHistory = nullptr;
  TButton* AddProjectActive = nullptr;
};

class TProjectListGestures {
public:
  // window: the clipboard's owner for a copied path.
  TProjectListGestures(HWND window, const TProjectListParts& parts);

  // Appends an entry to the projects in progress, as every way of adding one does.
  std::function<void(const std::wstring& path)> AddProject;
  // The selection of the projects in progress was changed by a gesture.
  std::function<void()> SelectionChanged;
  // Removes the projects in progress whose files are gone, after a question.
  std::function<void()> RemoveMissing;
  // Whether a removal is under way already.
  std::function<bool()> Removing;

  // The full path over a row whose folder does not show in full; empty over any other.
  std::wstring Hint(TListBox* list, int index) const;

private:
  bool ActivesKeyDown(UINT vk);
  void DropFiles(const std::vector<std::wstring>& files);
  void ContextPopup(TListBox* list, int index, POINT at);
  HWND window_;
  TProjectListParts parts_;
};
