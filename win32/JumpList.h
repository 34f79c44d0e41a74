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

// The program's own application ID, so that a pinned taskbar button and its jump list belong
// together. Set before the first window.
extern const wchar_t* const QuorvaneAppId;
void SetQuorvaneAppId();

// Makes an empty shell link; the system's by default, a test's own in its place.
using TNewShellLink = std::function<HRESULT(IShellLinkW** link)>;
HRESULT NewSystemShellLink(IShellLinkW** link);

// Writes the list through list: BeginList, the category of projects (as many as the slots,
// none the user removed), the task, CommitList. exe: the program the links start. False with
// nothing written when any call fails (a list begun is aborted).
bool WriteJumpList(ICustomDestinationList& list, const std::wstring& exe, const std::vector<std::wstring>& actives,
                   const std::map<std::wstring, std::wstring>& versions, const TNewShellLink& newLink);

// The same through the system's destination list, with COM set up for the call.
bool WriteJumpList(const std::wstring& exe, const std::vector<std::wstring>& actives,
                   const std::map<std::wstring, std::wstring>& versions);
