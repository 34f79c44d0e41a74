#pragma once
// Where the settings file lives, and the name that keeps one launcher per settings file.
#include <functional>
#include <string>

// What a settings file that may be there offers this user.
enum class TSettingsFileState {
  sfMissing,
  sfWritable,
  sfReadOnly,   // there and readable, but not to be written (attribute or access)
  sfUnreadable, // there, but neither to be read nor written
};

// The disk as the choice needs it, each question asked only when the choice needs its answer
// (the application data folder comes from the shell, loaded late).
struct TSettingsFacts {
  std::function<TSettingsFileState(const std::wstring& path)> State;
  std::function<bool(const std::wstring& path)> CanMake; // a new file can be made at path
  std::function<std::wstring()> AppData;                 // empty when unknown
};

// The file a run reads and saves, and where it starts from while it is not there yet.
struct TSettingsPlace {
  std::wstring File;
  std::wstring StartFrom; // empty: a missing File starts from the defaults
  bool operator==(const TSettingsPlace& o) const { return File == o.File && StartFrom == o.StartFrom; }
};

// The settings file of the program at exePath. A file that is there wins over one to be made,
// and the one beside the program (its path with ".ini") wins over the one in the folder
// "Quorvane" of the application data folder when it can be written. So: beside the program
// when a writable file is there; else in application data when a file is there; else beside
// the program when a file can be made there; else in application data, started from the
// readable file beside the program when there is one, which the saves leave untouched.
// Without an application data folder the file stays beside the program, whose save then says
// why not.
TSettingsPlace SettingsFilePath(const std::wstring& exePath, const TSettingsFacts& facts);

// What folding a path asks of the file system: the long form of a full path that is there
// (empty when nothing is there), and the case folding it compares names with.
struct TPathFolding {
  std::function<std::wstring(const std::wstring& path)> LongName;
  std::function<std::wstring(const std::wstring& text)> Upper;
};

// A full path as the file system compares it, so that every spelling of one file gives one
// text: long names, upper case. A file not made yet still has its folders' long names, so
// that the first start, before its settings file exists, folds like every later one.
std::wstring FoldedPath(const std::wstring& fullPath, const TPathFolding& folding);

// The name of the lock and of the window that one launcher holds for its settings file,
// made from the file's folded path. A path can be far longer than a kernel object's name may
// be, so it goes in hashed.
std::wstring InstanceName(const std::wstring& foldedPath);

// The taskbar's identity of the launchers of one settings file (their button, pins and jump
// list), from the folded paths of the file and of the program. Empty where the system's own
// identity, made from the program's path, already is one per settings file: the file beside
// the program belongs to it alone, so nothing needs setting (and the shell need not load
// before the window). A file elsewhere, which copies in several folders may share, gets an
// explicit ID made from its path, the same for every copy that uses it.
std::wstring TaskbarAppId(const std::wstring& foldedSettings, const std::wstring& foldedExe);
