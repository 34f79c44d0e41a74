#pragma once
// The question before the projects whose files are gone leave the list.
#include <string>
#include <vector>

// Says how many go and names the first few by their full paths, one a line, and how many more
// there are, so that the user sees what a Yes removes.
std::wstring RemoveMissingQuestion(const std::vector<std::wstring>& gone);
