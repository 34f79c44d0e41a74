#pragma once
// The system's file-open dialog and the two folder dialogs: the shell's folder browser, and a
// directory dialog of ours that can create the folder the user types.
#include <string>

// The options of the file-open dialog, each the system's flag of the same meaning.
enum TOpenOption : unsigned {
  ofHideReadOnly = 1u << 0,  // no "open as read-only" check box
  ofEnableSizing = 1u << 1,  // the user can resize the dialog
  ofPathMustExist = 1u << 2, // a typed name must be in an existing folder
  ofFileMustExist = 1u << 3, // a typed name must name an existing file
  ofNoChangeDir = 1u << 4,   // the dialog puts the process's current directory back
};
using TOpenOptions = unsigned;

class TOpenDialog {
public:
  // Pairs of description and pattern, all separated by "|"; empty: all files.
  std::wstring Filter;
  int FilterIndex = 1; // 1-based: the pair shown first, and the one the user chose
  std::wstring Title;  // empty: the system's own caption
  std::wstring DefaultExt;
  std::wstring InitialDir;
  std::wstring FileName; // shown at the start; the chosen file afterwards
  TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
  // Shows the dialog modally over the active window; true when the user chose a file.
  bool Execute();
};

// The shell's folder browser over the whole namespace below root (empty: the desktop),
// showing caption above the tree; file-system folders only. It starts at directory when that
// names an existing folder and returns the chosen one there; true when the user chose one.
bool SelectDirectory(const std::wstring& caption, const std::wstring& root, std::wstring& directory);

enum TSelectDirOpt : unsigned {
  sdAllowCreate = 1u << 0,   // the user may type the name of a folder that does not exist
  sdPerformCreate = 1u << 1, // such a folder is created, with any missing parents
  sdPrompt = 1u << 2,        // the user is asked before it is accepted
};
using TSelectDirOpts = unsigned;

// The directory dialog: the folder's name to edit, its subfolders to open, the drives, and
// OK and Cancel (and Help when helpContext is not 0). It starts at directory (the current
// directory when that is empty) and returns the chosen full path there.
bool SelectDirectory(std::wstring& directory, TSelectDirOpts options, int helpContext);
