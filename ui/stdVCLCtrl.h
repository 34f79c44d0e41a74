#pragma once
#include <string>

class TListBox;

// The text of the list's selected item; empty with nothing selected.
std::wstring ListSelectedText(const TListBox& list);
