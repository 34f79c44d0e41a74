#pragma once
// Where this user's settings file lives on this machine.
#include <functional>
#include <string>

#include "SettingsPlace.h"

// What the settings file at path offers this user: the read-only attribute and the access the
// system grants (a file another program holds open counts as what it would be when let go).
TSettingsFileState SettingsFileState(const std::wstring& path);

// The settings file of the program at exePath, as SettingsFilePath chooses it from this disk;
// appData is the user's roaming application data folder unless given.
TSettingsPlace LocateSettingsFile(const std::wstring& exePath, const std::function<std::wstring()>& appData = {});

// A path as this file system compares it: FoldedPath with the system's long names and case.
std::wstring SystemFoldedPath(const std::wstring& path);
