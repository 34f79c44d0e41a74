#pragma once
// Code page 932 as Windows reads and writes it, over the system's table: the bytes that are
// no character kept as escaped bytes (EscapedByte.h).
#include <string>
#include <string_view>

#include "TextFile.h"

// Appends the text of code page 932 bytes that end with a whole character or an escaped byte
// (a line, or a run of characters in one), read as Windows reads them, bytes that are no
// character escaped; true when none had to be. A lead byte takes the next byte into its
// character only when the two are one in the system's table; 0x80, 0xA0 and 0xFD to 0xFF are
// U+0080 and U+F8F0 to U+F8F3, as on Windows.
bool AppendCp932Decoded(std::string_view bytes, TTextFileSystem& files, std::wstring& text);

// Replaces the bytes from at on by the code page 932 bytes of line: ASCII, escaped bytes and
// the five single bytes of Windows' own as they stand, each run of other characters through
// the system's conversion; false when the bytes do not read back as the line, the one-way
// mappings included. back is room for the reading back.
bool AppendCp932Encoded(std::wstring_view line, size_t at, std::string& bytes, std::wstring& back,
                        TTextFileSystem& files);
