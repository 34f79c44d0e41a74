#pragma once
// The main window's answer to a later start of the program for the same settings file.
#include <string>

// Brings the main window to the front (restored when minimised) and selects the version a
// later start named, as the user would select it; with a question open, that question comes
// to the front instead and nothing is selected under it.
void AnswerLaterStart(const std::wstring& version);
