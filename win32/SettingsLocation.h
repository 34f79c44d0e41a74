#pragma once
// Where this user's settings file lives on this machine.
#include <string>

// The settings file of the program at exePath: beside it when the file exists there or can
// be made there, else under the user's roaming application data folder.
std::wstring LocateSettingsFile(const std::wstring& exePath);

// Makes the settings file's folder and any folder above it that is missing; what cannot be
// made is left to the save, whose error names the file.
void MakeSettingsFolder(const std::wstring& settingsFile);
