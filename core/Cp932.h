#pragma once
// Code page 932 as Windows reads and writes it, over the system's table: the bytes that are
// no character kept as escaped bytes (EscapedByte.h).
#include <string>
#include <string_view>
#include <vector>

#include "TextFile.h"

// Appends the text of code page 932 bytes that end with a whole character or an escaped byte
// (a line, or a run of characters in one), read as Windows reads them, bytes that are no
// character escaped; true when none had to be. A lead byte takes the next byte into its
// character only when the two are one in the system's table; 0x80, 0xA0 and 0xFD to 0xFF are
// U+0080 and U+F8F0 to U+F8F3, as on Windows.
bool AppendCp932Decoded(std::string_view bytes, TTextFileSystem& files, std::wstring& text);

// Appends the code page 932 bytes of the lines, each ended by CR LF: ASCII, escaped bytes and
// the five single bytes of Windows' own as they stand, every other character through the
// system's conversion. False, with bytes of no use, when a line does not read back unchanged,
// also where the system's conversion maps a character one way only.
bool EncodeCp932Lines(const std::vector<std::wstring_view>& lines, TTextFileSystem& files, std::string& bytes);
