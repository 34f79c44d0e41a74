#pragma once
#include <string>

// The index-th argument of a command line, 0 being the program itself: arguments are
// separated by blanks, and double quotes group blanks into an argument and are removed.
std::wstring ParamStr(const std::wstring& commandLine, int index);
