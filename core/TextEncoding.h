#pragma once
// The settings file's encodings on disk, code page 932 and UTF-8, over the system's part
// (TextFile.h); everything above works on UTF-16 text only.
//
// No byte of a file is lost on its way through the text (EscapedByte.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TextFile.h"

// The encoding a file was read in, and so the one its save starts from.
enum class TTextEncoding {
  Cp932,       // no byte-order mark, and not UTF-8 only (also a new or an ASCII file)
  Utf8,        // no byte-order mark, valid UTF-8 and no valid code page 932
  Utf8WithBom, // after a UTF-8 byte-order mark
};

// The encoding of a file's bytes: UTF-8 after a UTF-8 byte-order mark; without one, UTF-8 when
// the bytes are valid UTF-8 but code page 932 holds not every one of them, code page 932
// otherwise.
TTextEncoding DetectEncoding(std::string_view bytes, TTextFileSystem& files);

// The lines of a file's bytes, ended by CR LF, a lone CR or a lone LF, in the encoding that
// DetectEncoding gives, which is returned. Each line's text is appended to text, and its place
// there handed to each, in order; each may append to text too.
TTextEncoding DecodeTextLines(std::string_view bytes, TTextFileSystem& files, std::wstring& text,
                              const std::function<void(size_t at, size_t length)>& each);

// The bytes that hold the lines on disk, each line ended by CR LF, for a file read as readAs.
// A file read as UTF-8 without a byte-order mark stays so while a load would read it as UTF-8
// again. Otherwise it is code page 932 when every line goes there and back unchanged, else
// UTF-8 after a byte-order mark, so that no character is ever lost; so a file is only ever
// written with the mark when code page 932 cannot hold it, and saved again unchanged, it
// keeps its bytes.
std::string EncodeText(const std::vector<std::wstring_view>& lines, TTextFileSystem& files, TTextEncoding readAs);
