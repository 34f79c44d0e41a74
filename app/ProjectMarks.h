#pragma once
// The grey marks of the projects whose files are missing, in both lists. The files are tested
// off the window's thread, and again whenever the window comes to the front (not more often
// than every few seconds), so that the marks follow drives that come and go. The projects in
// progress whose files are gone can be removed; their files are tested once more first.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileChecker.h"
#include "ScreenCursor.h"
#include "StdCtrls.h"

class TProjectMarks {
public:
  // The checkers post their answers to window, whose procedure hands them to WindowMessage.
  TProjectMarks(HWND window, TListBox& actives, TListBox& history);
  ~TProjectMarks();
  TProjectMarks(const TProjectMarks&) = delete;
  TProjectMarks& operator=(const TProjectMarks&) = delete;

  // The test a removal runs on its thread: whether the file is there.
  TFileChecker::TExistsTest Exists;
  // A removal changed the projects in progress and maybe their selection.
  std::function<void()> OnRemoved;

  // Whether the entry's file is known to be missing; an entry not tested yet counts as present.
  bool Missing(const std::wstring& path) const { return checker_.State(path) == fsMissing; }
  // As Missing, for a row about to be drawn: an entry that came by a way that asked no test is
  // tested now.
  bool DrawsMissing(const std::wstring& path);
  // Entries whose answer has not come yet.
  bool Pending() const { return checker_.Pending(); }
  // Tests an entry's file, or those of a list's entries (the normal start aside), again; the
  // rows repaint as the answers come.
  void Check(const std::wstring& path) { checker_.Check(path); }
  void Check(const TListBox& list);

  // The window's messages the marks take: their answers, the window's activation, and the
  // pointer while a removal tests. True when taken, with the result.
  bool WindowMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  // Tests the file of every project in progress again, the window answering meanwhile under
  // the wait pointer; then names the projects whose files are gone by then and, on Yes,
  // removes exactly those.
  void RemoveMissing();
  bool Removing() const { return removal_ != nullptr; }
  // Removes every project in progress whose path is one of these, in one go.
  void Remove(const std::vector<std::wstring>& gone);

private:
  void CheckAll();
  void Repaint(const std::unordered_set<std::wstring>& changed);
  void AskRemoval();
  HWND window_;
  TListBox& actives_;
  TListBox& history_;
  TFileChecker checker_;
  DWORD lastCheck_ = 0;
  std::unique_ptr<TFileChecker> removal_; // the removal's own tests, none of them older than the request
  std::optional<TScreenCursor> waiting_;  // while they run
  bool inMenu_ = false;
};
