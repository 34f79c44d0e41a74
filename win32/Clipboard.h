#pragma once
// Text through the clipboard, to and from other programs.
#include <windows.h>

#include <string>

// Replaces the clipboard's contents with the text; throws the system's reason when the
// clipboard is held by another program or memory runs out.
void CopyTextToClipboard(HWND owner, const std::wstring& text);

// The clipboard's text (BlockText); false when it holds no text or cannot be opened.
bool ClipboardText(HWND owner, std::wstring& text);

// The text of a block of UTF-16 from the clipboard: up to its first zero, or to the block's end
// where the program that put it there left the zero out. False when the block cannot be locked.
bool BlockText(HGLOBAL block, std::wstring& text);
