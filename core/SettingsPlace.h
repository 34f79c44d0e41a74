#pragma once
// Where the settings file lives, and the name that keeps one launcher per settings file.
#include <functional>
#include <string>

// The settings file of the program at exePath: the executable's path with ".ini" when
// usable says that file exists or can be made there (the portable use), otherwise the same
// name in a folder "Quorvane" of the user's application data folder, which appData is asked
// for only then. Without one (empty) the file stays beside the program, whose save then says
// why not.
std::wstring SettingsFilePath(const std::wstring& exePath, const std::function<bool(const std::wstring& path)>& usable,
                              const std::function<std::wstring()>& appData);

// The name of the lock and of the window that one launcher holds for its settings file,
// made from the file's path as the system compares paths (the caller folds its case). A
// path can be far longer than a kernel object's name may be, so it goes in hashed.
std::wstring InstanceName(const std::wstring& foldedPath);
