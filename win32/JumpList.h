#pragma once
// The taskbar's jump list: the projects in progress as links that start the program with the
// project (and its version), and a task that opens the launcher. Where the system keeps no
// jump lists (Wine), nothing is written and nothing fails.
#include <windows.h>
#include <shobjidl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Gives the process an explicit application ID (TaskbarAppId), so that a pinned taskbar
// button and its jump list belong together. Before the first window; it loads the shell.
void SetTaskbarAppId(const std::wstring& appId);

// Makes an empty shell link; the system's by default, a test's own in its place.
using TNewShellLink = std::function<HRESULT(IShellLinkW** link)>;
HRESULT NewSystemShellLink(IShellLinkW** link);

// Writes the list of appId (empty: the process's own) through list: BeginList, the category of projects (as many as the slots,
// none the user removed), the task, CommitList. exe: the program the links start. False with
// nothing written when any call fails (a list begun is aborted).
bool WriteJumpList(ICustomDestinationList& list, const std::wstring& appId, const std::wstring& exe, const std::vector<std::wstring>& actives,
                   const std::map<std::wstring, std::wstring>& versions, const TNewShellLink& newLink);

// The same through the system's destination list, with COM set up for the call.
bool WriteJumpList(const std::wstring& appId, const std::wstring& exe, const std::vector<std::wstring>& actives,
                   const std::map<std::wstring, std::wstring>& versions);
