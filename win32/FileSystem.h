#pragma once
// The file system's questions: whether a file or a folder is there, making folders, the
// process's current directory, and full path names.
#include <string>

bool DirectoryExists(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool ForceDirectories(const std::wstring& path);
std::wstring GetCurrentDir();
bool SetCurrentDir(const std::wstring& path);
// The path made full against the current directory, dots resolved; the path itself where the
// system cannot make it full.
std::wstring FullPathName(const std::wstring& path);
