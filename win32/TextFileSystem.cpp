#include "TextFileSystem.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "PathParts.h"
#include "ScopedWin.h"
#include "SystemError.h"

namespace {
constexpr UINT CodePage932 = 932;

// A new file beside the target, deleted again unless it took the target's place. Its name is
// short, so that wherever the target's path fits the system's limit the temporary one does too.
class TTempFile {
public:
  explicit TTempFile(const std::wstring& target) {
    const std::wstring folder = ExtractFilePath(target);
    const unsigned seed = unsigned(GetTickCount()) ^ (unsigned(GetCurrentProcessId()) << 4);
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
      wchar_t name[16];
      swprintf(name, 16, L"~qv%04X.tmp", (seed + n) & 0xFFFF);
      name_ = folder + name;
      file_.reset(CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file_ || GetLastError() != ERROR_FILE_EXISTS) break;
    }
    created_ = bool(file_);
  }
  ~TTempFile() {
    file_.reset();
    if (created_ && !committed_) DeleteFileW(name_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  bool Created() const { return created_; }
  HANDLE Handle() const { return file_.get(); }
  void Close() { file_.reset(); }
  const std::wstring& Name() const { return name_; }
  void Commit() { committed_ = true; }

private:
  std::wstring name_;
  TScopedFile file_;
  bool created_ = false;
  bool committed_ = false;
};

void WriteAll(HANDLE file, std::string_view bytes, const std::wstring& path) {
  while (!bytes.empty()) {
    const DWORD part = DWORD(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), part, &written, nullptr)) RaiseWriteError(path, SystemErrorText(GetLastError()));
    bytes.remove_prefix(written);
  }
}

// Where the folder takes no new file (Program Files, whose installer made only the file
// writable), or where other names share the file, the file itself is what must change:
// written over, then cut to length. Errors name the file as the caller knows it.
void WriteInPlace(const std::wstring& target, std::string_view bytes, DWORD tempError, const std::wstring& path) {
  TScopedFile file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    // No file to write over: the folder's refusal is the reason.
    RaiseWriteError(path, SystemErrorText(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? tempError : error));
  }
  WriteAll(file.get(), bytes, path);
  if (!SetEndOfFile(file.get()) || !FlushFileBuffers(file.get())) RaiseWriteError(path, SystemErrorText(GetLastError()));
}

// The file a save must change, and whether other names share it. A rename over the name
// would replace the name, not the file: a hard link (a package manager's kept copy) would
// keep the old content, a symbolic link (a synchronised folder) would become a plain file.
struct TSaveTarget {
  std::wstring file; // the one a symbolic link names; the path itself otherwise
  bool shared = false;
};

TSaveTarget SaveTarget(const std::wstring& path) {
  TScopedFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                               nullptr));
  if (!file) return {path};
  BY_HANDLE_FILE_INFORMATION info{};
  TSaveTarget target{path, GetFileInformationByHandle(file.get(), &info) && info.nNumberOfLinks > 1};
  std::wstring final(MAX_PATH, L'\0');
  for (DWORD length; (length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), 0)) != 0;) {
    if (length < final.size()) {
      final.resize(length);
      // The name comes back as "\\?\C:\..." or "\\?\UNC\server\...".
      if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        target.file = L"\\\\" + final.substr(8);
      else if (final.compare(0, 4, L"\\\\?\\") == 0)
        target.file = final.substr(4);
      break;
    }
    final.resize(length);
  }
  return target;
}
} // namespace

std::optional<std::string> TWin32TextFileSystem::ReadAll(const std::wstring& path) {
  TScopedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    RaiseReadError(path, SystemErrorText(error));
  }
  LARGE_INTEGER size{};
  DWORD chunk = GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && size.QuadPart < 0x40000000
                    ? DWORD(size.QuadPart) + 1
                    : 65536;
  std::string bytes;
  for (;;) {
    const size_t at = bytes.size();
    bytes.resize(at + chunk);
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + at, chunk, &got, nullptr)) RaiseReadError(path, SystemErrorText(GetLastError()));
    bytes.resize(at + got);
    if (got == 0) return bytes;
    chunk = 65536;
  }
}

void TWin32TextFileSystem::WriteAtomically(const std::wstring& path, std::string_view bytes) {
  const TSaveTarget target = SaveTarget(path);
  // Wine's MoveFileExW replaces a read-only file, where Windows refuses; refused here on both.
  const DWORD attributes = GetFileAttributesW(target.file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    RaiseWriteError(path, SystemErrorText(ERROR_ACCESS_DENIED));
  if (target.shared) return WriteInPlace(target.file, bytes, ERROR_SUCCESS, path);

  TTempFile temp(target.file);
  if (!temp.Created()) return WriteInPlace(target.file, bytes, GetLastError(), path);
  WriteAll(temp.Handle(), bytes, path);
  if (!FlushFileBuffers(temp.Handle())) RaiseWriteError(path, SystemErrorText(GetLastError()));
  temp.Close();
  // One rename, which either happens whole or not at all. ReplaceFileW would keep the old
  // file's attributes, but it fails on a missing target and can fail half-way, having moved
  // the old file aside.
  if (!MoveFileExW(temp.Name().c_str(), target.file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    RaiseWriteError(path, SystemErrorText(GetLastError()));
  temp.Commit();
}

bool TWin32TextFileSystem::DecodeCp932(std::string_view bytes, std::wstring& text) {
  if (bytes.empty()) return true;
  // Without MB_ERR_INVALID_CHARS a pair the table lacks, even a lead byte before a blank,
  // comes out as one U+30FB that takes both bytes with it.
  const int length =
      MultiByteToWideChar(CodePage932, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
  if (length <= 0) return false;
  const size_t at = text.size();
  text.resize(at + size_t(length));
  MultiByteToWideChar(CodePage932, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), text.data() + at, length);
  // That U+30FB is also the table's default character: should a system fill it in for a
  // pair it lacks without failing, it no longer reads back as the bytes it came from (the
  // caller then asks character by character, where only 81 45 is a true U+30FB).
  if (std::find(text.begin() + std::ptrdiff_t(at), text.end(), wchar_t(0x30FB)) != text.end()) {
    std::string back;
    if (!EncodeCp932(std::wstring_view(text).substr(at), back) || back != bytes) {
      text.resize(at);
      return false;
    }
  }
  return true;
}

bool TWin32TextFileSystem::EncodeCp932(std::wstring_view text, std::string& bytes) {
  if (text.empty()) return true;
  // Without WC_NO_BEST_FIT_CHARS a "best fit" turns U+00A5 into "\" and reports no loss;
  // the round trip of EncodeText would still see it, this says so at once.
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(CodePage932, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, &usedDefault);
  const size_t at = bytes.size();
  bytes.resize(at + size_t(length));
  WideCharToMultiByte(CodePage932, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), bytes.data() + at, length,
                      nullptr, &usedDefault);
  return !usedDefault;
}
