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

// A new file beside the target, removed again unless it took the target's place. Its name is
// short, so that wherever the target's path fits the system's limit the temporary one does too.
class TTempFile {
public:
  TTempFile(const std::string& target, mode_t mode) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const unsigned seed = unsigned(::time(nullptr)) ^ (unsigned(getpid()) << 4);
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "~qv%04X.tmp", (seed + n) & 0xFFFF);
      name_ = folder + name;
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0 || errno != EEXIST) return;
    }
  }
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && created_) ::unlink(name_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  bool Created() {
    created_ = fd_ >= 0;
    return created_;
  }
  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  int Close() { return ::close(std::exchange(fd_, -1)); }
  void Commit() { committed_ = true; }

private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
};

void WriteAll(int fd, std::string_view bytes, const std::wstring& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseWriteError(path, Reason(errno));
    bytes.remove_prefix(size_t(n));
  }
}

// Where the folder takes no new file but the file can be written: written over, then cut to
// length.
void WriteInPlace(const std::string& name, std::string_view bytes, const std::wstring& path, int tempError) {
  TFd fd(::open(name.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) RaiseWriteError(path, Reason(errno == ENOENT || errno == ENOTDIR ? tempError : errno));
  WriteAll(fd.get(), bytes, path);
  if (::ftruncate(fd.get(), off_t(bytes.size())) != 0 || ::fsync(fd.get()) != 0) RaiseWriteError(path, Reason(errno));
}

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
  size_t chunk = (fstat(fd.get(), &st) == 0 && st.st_size > 0) ? size_t(st.st_size) + 1 : 65536;
  std::string bytes;
  for (;;) {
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

void TPosixTextFileSystem::WriteAtomically(const std::wstring& path, std::string_view bytes) {
  const std::string name = NativeName(path);
  struct stat old {};
  const bool exists = ::stat(name.c_str(), &old) == 0;
  // A file nobody may write is this system's read-only file; a rename would replace it all the
  // same, so it is refused by hand.
  if (exists && S_ISREG(old.st_mode) && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    RaiseWriteError(path, Reason(EACCES));

  TTempFile temp(name, exists && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0666);
  if (!temp.Created()) return WriteInPlace(name, bytes, path, errno);
  WriteAll(temp.Fd(), bytes, path);
  if (::fsync(temp.Fd()) != 0 || temp.Close() != 0) RaiseWriteError(path, Reason(errno));
  if (::rename(temp.Name().c_str(), name.c_str()) != 0) RaiseWriteError(path, Reason(errno));
  temp.Commit();

  // Makes the rename itself durable. The file is already replaced, so a failure here is no
  // failure of the save.
  const size_t slash = name.rfind('/');
  TFd dir(
      ::open(slash == std::string::npos ? "." : name.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

bool TPosixTextFileSystem::DecodeCp932(std::string_view bytes, std::wstring& text) {
  // Never more characters than bytes.
  return Convert<wchar_t>(toText_, bytes.data(), bytes.size(), text, bytes.size());
}

bool TPosixTextFileSystem::EncodeCp932(std::wstring_view text, std::string& bytes) {
  return Convert<char>(toCp932_, text.data(), text.size() * sizeof(wchar_t), bytes, text.size() * 2);
}
