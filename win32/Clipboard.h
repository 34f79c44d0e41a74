#pragma once
// Text to the clipboard, for other programs to paste.
#include <windows.h>

#include <string>

// Replaces the clipboard's contents with the text; throws the system's reason when the
// clipboard is held by another program or memory runs out.
void CopyTextToClipboard(HWND owner, const std::wstring& text);
