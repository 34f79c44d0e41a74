#pragma once
// The settings file this run uses, and the main window's answer to a later start of the
// program for the same file.
#include <string>

// Decided once per run, before anything reads or writes it.
const std::wstring& SettingsFile();

// Brings the main window to the front (restored when minimised) and selects the version a
// later start named, as the user would select it, or starts the project it named as a
// double-click would; with a question open, that question comes to the front instead and
// nothing is selected or started under it.
void AnswerLaterStart(const std::wstring& request);
