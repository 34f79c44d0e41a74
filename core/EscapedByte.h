#pragma once
// No byte of a file is lost on its way through the text. A byte of 0x80 or above that is no
// part of a character of the file's encoding becomes the lone low surrogate U+DC00 + byte
// (U+DC80 to U+DCFF, which no valid text holds), and that character is written back as the
// byte, in either encoding. Bytes below 0x80 always stand for themselves, so such a byte never
// hides a line break, a "[", a "]", an "=" or a blank from the parse.

// The character that stands for a byte that is no part of a character.
constexpr wchar_t EscapedByte(unsigned char b) { return wchar_t(0xDC00 + b); }

// Whether a character (a UTF-16 unit or a code point) stands for such a byte.
constexpr bool IsEscapedByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
