#include "PosixTextFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "Utf8.h"

namespace {
std::string NativeName(const std::wstring& path) {
  std::string name;
  AppendUtf8(path, name);
  return name;
}

std::wstring Reason(int error) {
  std::wstring reason;
  AppendUtf8Decoded(std::strerror(error), reason);
  return reason;
}

class TFd {
public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

TFileResult Failure(int error) {
  TFileResult r;
  r.Status = error == EACCES || error == EPERM   ? TFileResult::fsAccessDenied
             : error == ENOENT || error == ENOTDIR ? TFileResult::fsNotFound
                                                  : TFileResult::fsFailed;
  r.Reason = Reason(error);
  return r;
}

class TPosixSaveFile : public TSaveFile {
public:
  explicit TPosixSaveFile(int fd) : fd_(fd) {}
  ~TPosixSaveFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  TPosixSaveFile(const TPosixSaveFile&) = delete;
  TPosixSaveFile& operator=(const TPosixSaveFile&) = delete;

  TFileResult ReadAll(std::string& bytes, std::uint64_t limit) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Failure(errno);
    if (std::uint64_t(st.st_size) > limit) return {TFileResult::fsTooLarge, L""};
    bytes.assign(size_t(st.st_size), '\0');
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t got = ::pread(fd_, bytes.data() + at, bytes.size() - at, off_t(at));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Failure(errno);
      if (got == 0) {
        bytes.resize(at);
        break;
      }
      at += size_t(got);
    }
    return {};
  }
  TFileResult WriteAt(std::uint64_t at, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), off_t(at));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Failure(errno);
      bytes.remove_prefix(size_t(n));
      at += std::uint64_t(n);
    }
    return {};
  }
  TFileResult SetLength(std::uint64_t length) override {
    return ::ftruncate(fd_, off_t(length)) == 0 ? TFileResult{} : Failure(errno);
  }
  TFileResult Flush() override { return ::fsync(fd_) == 0 ? TFileResult{} : Failure(errno); }
  TFileResult Close() override {
    return ::close(std::exchange(fd_, -1)) == 0 ? TFileResult{} : Failure(errno);
  }

private:
  int fd_;
};

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}
} // namespace

TSaveTarget TPosixTextFileSystem::SaveTarget(const std::wstring& path) {
  TSaveTarget target;
  target.File = path;
  struct stat st {};
  if (::stat(NativeName(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return target;
  // A file nobody may write is this system's read-only file; a rename would replace it all the
  // same, so it is refused by hand.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) target.ReadOnlyReason = Reason(EACCES);
  target.Shared = st.st_nlink > 1;
  return target;
}

std::unique_ptr<TSaveFile> TPosixTextFileSystem::CreateBeside(const std::wstring& file, std::wstring& name,
                                                              TFileResult& result) {
  const std::string target = NativeName(file);
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0666;
  const std::string folder = FolderOf(target);
  const unsigned seed = unsigned(::time(nullptr)) ^ (unsigned(getpid()) << 4);
  for (unsigned n = 0; n <= 0xFFFF; ++n) {
    char temp[16];
    std::snprintf(temp, sizeof temp, "~qv%04X.tmp", (seed + n) & 0xFFFF);
    const int fd = ::open((folder + temp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      name.clear();
      AppendUtf8Decoded(folder + temp, name);
      return std::make_unique<TPosixSaveFile>(fd);
    }
    if (errno != EEXIST) break;
  }
  result = Failure(errno);
  return nullptr;
}

std::unique_ptr<TSaveFile> TPosixTextFileSystem::OpenForUpdate(const std::wstring& file, TFileResult& result) {
  const int fd = ::open(NativeName(file).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    result = Failure(errno);
    return nullptr;
  }
  return std::make_unique<TPosixSaveFile>(fd);
}

TFileResult TPosixTextFileSystem::Replace(const std::wstring& from, const std::wstring& to) {
  const std::string target = NativeName(to);
  if (::rename(NativeName(from).c_str(), target.c_str()) != 0) return Failure(errno);
  // Makes the rename itself durable. The file is already replaced, so a failure here is no
  // failure of the save.
  const std::string folder = FolderOf(target);
  TFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

void TPosixTextFileSystem::Remove(const std::wstring& name) { ::unlink(NativeName(name).c_str()); }

namespace {
// Converts in with cd, appending to out, whose characters are of type Char; room is a first
// guess of the characters needed. False, with out as it was, when anything could not be
// converted exactly.
template <class Char>
bool Convert(iconv_t cd, const void* inData, size_t inSize, std::basic_string<Char>& out, size_t room) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = static_cast<char*>(const_cast<void*>(inData));
  size_t inLeft = inSize;
  const size_t at = out.size();
  size_t used = at;
  out.resize(used + room + 1);
  for (;;) {
    char* to = reinterpret_cast<char*>(out.data() + used);
    size_t toLeft = (out.size() - used) * sizeof(Char);
    const size_t r = iconv(cd, &in, &inLeft, &to, &toLeft);
    used = size_t(reinterpret_cast<Char*>(to) - out.data());
    if (r == size_t(-1) && errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    if (r != 0) {
      out.resize(at);
      return false;
    }
    out.resize(used);
    return true;
  }
}
} // namespace

TPosixTextFileSystem::TPosixTextFileSystem()
    : toText_(iconv_open("WCHAR_T", "CP932")), toCp932_(iconv_open("CP932", "WCHAR_T")) {
  if (toText_ == iconv_t(-1) || toCp932_ == iconv_t(-1)) throw std::runtime_error("iconv cannot convert CP932");
}

TPosixTextFileSystem::~TPosixTextFileSystem() {
  if (toText_ != iconv_t(-1)) iconv_close(toText_);
  if (toCp932_ != iconv_t(-1)) iconv_close(toCp932_);
}

std::optional<std::string> TPosixTextFileSystem::ReadAll(const std::wstring& path) {
  TFd fd(::open(NativeName(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    RaiseReadError(path, Reason(errno));
  }
  struct stat st {};
  const bool sized = fstat(fd.get(), &st) == 0;
  if (sized && std::uint64_t(st.st_size) > MaxSettingsFileBytes) RaiseTooLargeError(path);
  size_t chunk = sized && st.st_size > 0 ? size_t(st.st_size) + 1 : 65536;
  std::string bytes;
  for (;;) {
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > MaxSettingsFileBytes) RaiseTooLargeError(path);
    const size_t at = bytes.size();
    bytes.resize(at + chunk);
    const ssize_t got = ::read(fd.get(), bytes.data() + at, chunk);
    if (got < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (got < 0) RaiseReadError(path, Reason(errno));
    bytes.resize(at + size_t(got));
    if (got == 0) return bytes;
    chunk = 65536;
  }
}

bool TPosixTextFileSystem::DecodeCp932(std::string_view bytes, std::wstring& text) {
  // Never more characters than bytes.
  return Convert<wchar_t>(toText_, bytes.data(), bytes.size(), text, bytes.size());
}

bool TPosixTextFileSystem::EncodeCp932(std::wstring_view text, std::string& bytes) {
  return Convert<char>(toCp932_, text.data(), text.size() * sizeof(wchar_t), bytes, text.size() * 2);
}
