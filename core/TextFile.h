#pragma once
// The settings file at its boundary with the system: whole files in and out, and code page 932
// as the system converts it. The Win32 functions implement it in the program, POSIX and iconv
// in the native build; the file's encodings on disk are TextEncoding.h's.
#include <optional>
#include <string>
#include <string_view>

class TTextFileSystem {
public:
  virtual ~TTextFileSystem() = default;

  // The file's bytes; nullopt when it does not exist. EFileError when it exists but cannot be
  // read.
  virtual std::optional<std::string> ReadAll(const std::wstring& path) = 0;

  // Replaces the file by bytes in one step: written to a temporary file in the same folder,
  // flushed, then moved over the old one. A read-only file is refused. On any failure the old
  // file stays byte for byte, no temporary file is left, and EFileError says why. Where the
  // folder takes no temporary file but the file itself can be written, it is written in
  // place, flushed and cut to length: not in one step, but saved.
  virtual void WriteAtomically(const std::wstring& path, std::string_view bytes) = 0;

  // Appends the text of bytes that are whole characters of code page 932 as the system's
  // table maps them (a run of characters in a line); false, with text as it was, when any
  // byte is no part of such a character.
  virtual bool DecodeCp932(std::string_view bytes, std::wstring& text) = 0;

  // Appends the code page 932 bytes of text; false when a character has no exact counterpart
  // there (the bytes appended are then of no use).
  virtual bool EncodeCp932(std::wstring_view text, std::string& bytes) = 0;
};

// The two errors of the settings file, worded once for every implementation: the file's full
// path and the system's reason.
[[noreturn]] void RaiseReadError(const std::wstring& path, const std::wstring& reason);
[[noreturn]] void RaiseWriteError(const std::wstring& path, const std::wstring& reason);
