#pragma once
#include <string>
#include <vector>

// The index-th argument of a command line, 0 being the program itself: arguments are
// separated by blanks, and double quotes group blanks into an argument and are removed; inside
// quotes, two quotes stand for one, so that QuotedArgument's text reads back as it was.
std::wstring ParamStr(const std::wstring& commandLine, int index);

// Every argument after the program's own name, by the same rule: ParamList(c)[i] is
// ParamStr(c, i + 1).
std::vector<std::wstring> ParamList(const std::wstring& commandLine);
