#pragma once
// The settings file this run uses.
#include <string>

// Decided once per run, before anything reads or writes it.
const std::wstring& SettingsFile();
