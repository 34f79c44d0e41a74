#pragma once
#include <string>

// Path parts as the program shows and uses them; "\" and a drive colon both end a folder.

// The name after the last path delimiter or drive colon (all of the path when it has neither).
std::wstring ExtractFileName(const std::wstring& path);

// The text up to and including the last path delimiter or drive colon.
std::wstring ExtractFilePath(const std::wstring& path);

// The folder without its final delimiter, unless that delimiter follows a drive colon or
// another delimiter: C:\Work\Tool\Tool.dpr gives C:\Work\Tool, C:\Tool.dpr gives C:\.
std::wstring ExtractFolder(const std::wstring& path);

// The folder that holds folder (a final delimiter ignored), the root with its delimiter;
// folder itself when it has no delimiter: C:\Work\Tool gives C:\Work, C:\Work gives C:\.
std::wstring ParentFolder(const std::wstring& folder);

// The name's extension from its last "." on, the dot included; empty when the name has none.
std::wstring ExtractFileExt(const std::wstring& path);

// The path with the name's last extension replaced by ext (appended when it has none).
std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext);

// The executable's folder with exactly one trailing delimiter.
std::wstring ExeDirOf(const std::wstring& exePath);

// ASCII letters compared without regard to case; other characters must be equal.
bool SameTextAscii(const std::wstring& a, const std::wstring& b);
