#pragma once
// UTF-8 that keeps every byte: escaped bytes (EscapedByte.h) written back as themselves.
#include <string>
#include <string_view>

// UTF-8 of UTF-16 text (or of code points where wchar_t holds 32 bits). An escaped byte is
// written as that byte; any other unpaired surrogate is kept in the three-byte form its value
// would have, so that even such a file name survives.
void AppendUtf8(std::wstring_view text, std::string& bytes);

// The reverse of AppendUtf8; true when no byte had to be escaped. The three-byte form of a
// surrogate reads as that surrogate only where AppendUtf8 writes the same bytes again: not in
// the range of escaped bytes, and for a high one, not before anything that reads as a low one.
bool AppendUtf8Decoded(std::string_view bytes, std::wstring& text);

// Whether bytes are UTF-8 as a whole, as AppendUtf8Decoded reads them without escaping.
bool IsUtf8(std::string_view bytes);
