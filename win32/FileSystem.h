#pragma once
// The file system's questions: whether a file or a folder is there, making folders, and the
// process's current directory.
#include <string>

bool DirectoryExists(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool ForceDirectories(const std::wstring& path);
std::wstring GetCurrentDir();
bool SetCurrentDir(const std::wstring& path);
