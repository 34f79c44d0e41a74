#pragma once
// What the shell hands over when files are dropped on a window.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// The full paths of the dropped files and folders, in the order the shell names them. The
// caller still finishes the drop.
std::vector<std::wstring> DroppedFiles(HDROP drop);
