#pragma once
// The settings file at its boundary with the system: whole files in and out, and code page 932,
// the file's encoding on disk. The Win32 functions implement it in the program, POSIX and iconv
// in the native build; everything above works on UTF-16 text only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTextFileSystem {
public:
  virtual ~TTextFileSystem() = default;

  // The file's bytes; nullopt when it does not exist. EFileError when it exists but cannot be
  // read.
  virtual std::optional<std::string> ReadAll(const std::wstring& path) = 0;

  // Replaces the file by bytes in one step: written to a temporary file in the same folder,
  // flushed, then moved over the old one. A read-only file is refused. On any failure the old
  // file stays byte for byte, no temporary file is left, and EFileError says why.
  virtual void WriteAtomically(const std::wstring& path, std::string_view bytes) = 0;

  // Appends the text of code page 932 bytes that end with a whole character (a line, or a run
  // of characters in one). Bytes that are no character come out as the system's replacement
  // character.
  virtual void DecodeCp932(std::string_view bytes, std::wstring& text) = 0;

  // Appends the code page 932 bytes of text; false when a character has no exact counterpart
  // there (the bytes appended are then of no use).
  virtual bool EncodeCp932(std::wstring_view text, std::string& bytes) = 0;
};

// The two errors of the settings file, worded once for every implementation: the file's full
// path and the system's reason.
[[noreturn]] void RaiseReadError(const std::wstring& path, const std::wstring& reason);
[[noreturn]] void RaiseWriteError(const std::wstring& path, const std::wstring& reason);

// The lines of a file's bytes, ended by CR LF, a lone CR or a lone LF: UTF-8 after a UTF-8
// byte-order mark, code page 932 otherwise. Each line's text is appended to text, and its place
// there handed to each, in order; each may append to text too.
void DecodeTextLines(std::string_view bytes, TTextFileSystem& files, std::wstring& text,
                     const std::function<void(size_t at, size_t length)>& each);

// The bytes that hold the lines on disk, each line ended by CR LF: code page 932 when every line
// goes there and back unchanged, otherwise UTF-8 after a byte-order mark, so that no character
// is ever lost.
std::string EncodeText(const std::vector<std::wstring_view>& lines, TTextFileSystem& files);

// UTF-8 of UTF-16 text (or of code points where wchar_t holds 32 bits). An unpaired surrogate
// is kept in the three-byte form its value would have, so that even such a file name survives.
void AppendUtf8(std::wstring_view text, std::string& bytes);

// The reverse of AppendUtf8; each byte that starts no valid sequence becomes U+FFFD.
void AppendUtf8Decoded(std::string_view bytes, std::wstring& text);
