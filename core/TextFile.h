#pragma once
// The settings file at its boundary with the system: whole files in and out, and code page 932
// as the system converts it. The Win32 functions implement it in the program, POSIX and iconv
// in the native build; the file's encodings on disk are TextEncoding.h's.
//
// A save is made of single steps (a file made, a write, a cut, a flush, a rename), which each
// system implements and which WriteAtomically puts together once for both, so that what a
// failed step leaves behind is decided in one place (and a test can fail any step).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Far above what a list of 100,000 projects with a version each needs (about 30 MB); a larger
// file is no settings file of ours (a wrong file renamed, a damaged disk) and is not read.
constexpr std::uint64_t MaxSettingsFileBytes = 128u << 20;

// The outcome of one step of a save, and the system's words for a failure.
struct TFileResult {
  enum TStatus { fsOk, fsAccessDenied, fsNotFound, fsTooLarge, fsFailed };
  TStatus Status = fsOk;
  std::wstring Reason;
  explicit operator bool() const { return Status == fsOk; }
};

// A file open for the steps of a save, closed with the object.
class TSaveFile {
public:
  virtual ~TSaveFile() = default;
  // The whole file from its start; fsTooLarge (nothing read) above limit bytes.
  virtual TFileResult ReadAll(std::string& bytes, std::uint64_t limit) = 0;
  virtual TFileResult WriteAt(std::uint64_t at, std::string_view bytes) = 0;
  virtual TFileResult SetLength(std::uint64_t length) = 0;
  virtual TFileResult Flush() = 0;
  virtual TFileResult Close() = 0;
};

// The file a save must change. A rename over the name would replace the name, not the file: a
// hard link (a package manager's kept copy) would keep the old content, a symbolic link (a
// synchronised folder) would become a plain file.
struct TSaveTarget {
  std::wstring File;           // the one a symbolic link names; the path itself otherwise
  bool Shared = false;         // other names share the file
  std::wstring ReadOnlyReason; // the system's reason for refusing a read-only file; empty when writable
};

class TTextFileSystem {
public:
  virtual ~TTextFileSystem() = default;

  // The file's bytes; nullopt when it does not exist. EFileError when it exists but cannot be
  // read, or is larger than MaxSettingsFileBytes.
  virtual std::optional<std::string> ReadAll(const std::wstring& path) = 0;

  // Replaces the file by bytes in one step: written to a temporary file in the same folder,
  // flushed, then moved over the old one. A read-only file is refused. Where other names share
  // the file, or the folder refuses new files (access denied) while the file itself can be
  // written, the file is written in place instead, in steps that each leave it loading as its
  // old content or as its new one. On any failure the file keeps its old bytes, no temporary
  // file is left, and EFileError says why; where even the old bytes could not be written back,
  // the error says so and is marked damaged.
  void WriteAtomically(const std::wstring& path, std::string_view bytes);

  // Appends the text of bytes that are whole characters of code page 932 as the system's
  // table maps them (a run of characters in a line); false, with text as it was, when any
  // byte is no part of such a character.
  virtual bool DecodeCp932(std::string_view bytes, std::wstring& text) = 0;

  // Appends the code page 932 bytes of text; false when a character has no exact counterpart
  // there (the bytes appended are then of no use).
  virtual bool EncodeCp932(std::wstring_view text, std::string& bytes) = 0;

  // The steps of a save.
  virtual TSaveTarget SaveTarget(const std::wstring& path) = 0;
  // A new file with a short name beside file (so that wherever file's path fits the system's
  // limit, it does too); its name in name. Null, with the reason in result, when none can be
  // made.
  virtual std::unique_ptr<TSaveFile> CreateBeside(const std::wstring& file, std::wstring& name,
                                                  TFileResult& result) = 0;
  // The existing file opened to be read and written, others kept from writing it meanwhile.
  virtual std::unique_ptr<TSaveFile> OpenForUpdate(const std::wstring& file, TFileResult& result) = 0;
  // Moves from over to in one rename that happens whole or not at all, and makes it last.
  virtual TFileResult Replace(const std::wstring& from, const std::wstring& to) = 0;
  virtual void Remove(const std::wstring& name) = 0;

private:
  void WriteInPlace(const std::wstring& path, const std::wstring& file, std::string_view bytes,
                    const std::wstring& folderRefusal);
};

// The errors of the settings file, worded once for every implementation: the file's full
// path and the system's reason.
[[noreturn]] void RaiseReadError(const std::wstring& path, const std::wstring& reason);
[[noreturn]] void RaiseWriteError(const std::wstring& path, const std::wstring& reason);
[[noreturn]] void RaiseTooLargeError(const std::wstring& path);
