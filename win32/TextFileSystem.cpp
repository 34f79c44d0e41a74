#include "TextFileSystem.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "PathParts.h"
#include "ScopedWin.h"
#include "SystemError.h"

namespace {
constexpr UINT CodePage932 = 932;

TFileResult Failure(DWORD error) {
  TFileResult r;
  r.Status = error == ERROR_ACCESS_DENIED                                 ? TFileResult::fsAccessDenied
             : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFileResult::fsNotFound
                                                                          : TFileResult::fsFailed;
  r.Reason = SystemErrorText(error);
  return r;
}

class TWin32SaveFile : public TSaveFile {
public:
  explicit TWin32SaveFile(HANDLE file) : file_(file) {}

  TFileResult ReadAll(std::string& bytes, std::uint64_t limit) override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size)) return Failure(GetLastError());
    if (std::uint64_t(size.QuadPart) > limit) return {TFileResult::fsTooLarge, L""};
    bytes.assign(size_t(size.QuadPart), '\0');
    for (size_t at = 0; at < bytes.size();) {
      OVERLAPPED place{};
      place.Offset = DWORD(at);
      place.OffsetHigh = DWORD(std::uint64_t(at) >> 32);
      DWORD got = 0;
      if (!ReadFile(file_.get(), bytes.data() + at, DWORD(std::min<size_t>(bytes.size() - at, 1u << 30)), &got, &place))
        return Failure(GetLastError());
      if (got == 0) {
        bytes.resize(at);
        break;
      }
      at += got;
    }
    return {};
  }
  TFileResult WriteAt(std::uint64_t at, std::string_view bytes) override {
    while (!bytes.empty()) {
      OVERLAPPED place{};
      place.Offset = DWORD(at);
      place.OffsetHigh = DWORD(at >> 32);
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes.data(), DWORD(std::min<size_t>(bytes.size(), 1u << 30)), &written, &place))
        return Failure(GetLastError());
      if (written == 0) return Failure(ERROR_WRITE_FAULT);
      bytes.remove_prefix(written);
      at += written;
    }
    return {};
  }
  TFileResult SetLength(std::uint64_t length) override {
    // Wine sets a file's end to where it already is by writing there: on a full disk that
    // fails at a page boundary, and the cut that brings the old bytes back would fail with it.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file_.get(), &size) && std::uint64_t(size.QuadPart) == length) return {};
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = LONGLONG(length);
    return SetFileInformationByHandle(file_.get(), FileEndOfFileInfo, &end, sizeof end) ? TFileResult{}
                                                                                         : Failure(GetLastError());
  }
  TFileResult Flush() override { return FlushFileBuffers(file_.get()) ? TFileResult{} : Failure(GetLastError()); }
  TFileResult Close() override { return CloseHandle(file_.release()) ? TFileResult{} : Failure(GetLastError()); }

private:
  TScopedFile file_;
};

} // namespace

TSaveTarget TWin32TextFileSystem::SaveTarget(const std::wstring& path) {
  TScopedFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                               nullptr));
  TSaveTarget target;
  target.File = path;
  if (!file) return target;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file.get(), &info)) {
    target.Shared = info.nNumberOfLinks > 1;
    // Wine's MoveFileExW replaces a read-only file, where Windows refuses; refused here on both.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) target.ReadOnlyReason = SystemErrorText(ERROR_ACCESS_DENIED);
  }
  std::wstring final(MAX_PATH, L'\0');
  for (DWORD length; (length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), 0)) != 0;) {
    if (length < final.size()) {
      final.resize(length);
      // The name comes back as "\\?\C:\..." or "\\?\UNC\server\...".
      if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        target.File = L"\\\\" + final.substr(8);
      else if (final.compare(0, 4, L"\\\\?\\") == 0)
        target.File = final.substr(4);
      break;
    }
    final.resize(length);
  }
  return target;
}

std::unique_ptr<TSaveFile> TWin32TextFileSystem::CreateBeside(const std::wstring& file, std::wstring& name,
                                                              TFileResult& result) {
  const std::wstring folder = ExtractFilePath(file);
  const unsigned seed = unsigned(GetTickCount()) ^ (unsigned(GetCurrentProcessId()) << 4);
  DWORD error = ERROR_SUCCESS;
  for (unsigned n = 0; n <= 0xFFFF; ++n) {
    wchar_t temp[16];
    swprintf(temp, 16, L"~qv%04X.tmp", (seed + n) & 0xFFFF);
    HANDLE h = CreateFileW((folder + temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      name = folder + temp;
      return std::make_unique<TWin32SaveFile>(h);
    }
    if ((error = GetLastError()) != ERROR_FILE_EXISTS) break;
  }
  result = Failure(error);
  return nullptr;
}

std::unique_ptr<TSaveFile> TWin32TextFileSystem::OpenForUpdate(const std::wstring& file, TFileResult& result) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    result = Failure(GetLastError());
    return nullptr;
  }
  return std::make_unique<TWin32SaveFile>(h);
}

// One rename, which either happens whole or not at all. ReplaceFileW would keep the old file's
// attributes, but it fails on a missing target and can fail half-way, having moved the old
// file aside.
TFileResult TWin32TextFileSystem::Replace(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? TFileResult{}
             : Failure(GetLastError());
}

void TWin32TextFileSystem::Remove(const std::wstring& name) { DeleteFileW(name.c_str()); }

std::optional<std::string> TWin32TextFileSystem::ReadAll(const std::wstring& path) {
  TScopedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    RaiseReadError(path, SystemErrorText(error));
  }
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file.get(), &size);
  if (sized && std::uint64_t(size.QuadPart) > MaxSettingsFileBytes) RaiseTooLargeError(path);
  DWORD chunk = sized && size.QuadPart > 0 ? DWORD(size.QuadPart) + 1 : 65536;
  std::string bytes;
  for (;;) {
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > MaxSettingsFileBytes) RaiseTooLargeError(path);
    const size_t at = bytes.size();
    bytes.resize(at + chunk);
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + at, chunk, &got, nullptr)) RaiseReadError(path, SystemErrorText(GetLastError()));
    bytes.resize(at + got);
    if (got == 0) return bytes;
    chunk = 65536;
  }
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
