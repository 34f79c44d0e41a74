#pragma once
// The system's own words for what went wrong.
#include <windows.h>

#include <string>

// The text of a system error code in the user's language, without the line break the system
// ends it with.
std::wstring SystemErrorText(DWORD error);
