#pragma once
// The settings file this run uses.
#include <string>

#include "SettingsPlace.h"

// Decided once per run, before anything reads or writes it.
const TSettingsPlace& SettingsPlace();

// The file this run reads and saves: the one the built-in help names.
inline const std::wstring& SettingsFile() { return SettingsPlace().File; }
