// The settings file tests' folder on a POSIX disk, and what only this system can do: a file
// size limit that makes a write fail part-way, as a full disk would.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "SettingsFileFixture.h"
#include "Utf8.h"
#include "native/PosixTextFileSystem.h"

namespace {
namespace fs = std::filesystem;

std::string Native(const std::wstring& path) {
  std::string name;
  AppendUtf8(path, name);
  return name;
}

class TPosixTestFolder : public TTestFolder {
public:
  TPosixTestFolder() {
    std::string pattern = (fs::temp_directory_path() / "qvini-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir_ = pattern;
  }
  ~TPosixTestFolder() override { fs::remove_all(dir_); }

  TTextFileSystem& Files() override { return files_; }
  std::wstring Dir() const override {
    std::wstring dir;
    AppendUtf8Decoded(dir_, dir);
    return dir;
  }
  wchar_t Delimiter() const override { return L'/'; }
  void Put(const std::wstring& path, const std::string& bytes) override {
    std::ofstream(Native(path), std::ios::binary) << bytes;
  }
  std::string Bytes(const std::wstring& path) const override {
    std::ifstream in(Native(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::wstring> Entries() const override {
    std::vector<std::wstring> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      names.emplace_back();
      AppendUtf8Decoded(e.path().filename().string(), names.back());
    }
    return names;
  }
  // A folder in the file's place.
  std::wstring MakeUnreadable(const std::wstring& path) override {
    if (!fs::create_directory(Native(path))) ADD_FAILURE() << "no folder made";
    return L"Is a directory";
  }
  std::wstring MakeReadOnly(const std::wstring& path) override {
    if (chmod(Native(path).c_str(), 0444) != 0) ADD_FAILURE() << "not read-only";
    return L"Permission denied";
  }
  std::wstring NoFolderReason() const override { return L"No such file or directory"; }

private:
  TPosixTextFileSystem files_;
  std::string dir_;
};

// A file size limit makes the write fail part-way, as a full disk would.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(SettingsFile, ASaveThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
  const std::string old = "[Actives]\r\n" + NormalBootCp932 + "\r\nC:\\old.dpr\r\n\r\n";
  Put(old);
  TFormSettings s = ExampleSettings();
  for (int i = 0; i < 2000; ++i) s.Actives.push_back(L"C:\\Work\\Project" + std::to_wstring(i) + L"\\Project.dpr");
  std::wstring error;
  {
    FileSizeLimit limit(8192);
    error = ErrorOf([&] { Save(s); });
  }
  EXPECT_EQ(error, CannotWrite(ini, L"File too large"));
  EXPECT_EQ(Disk(), old);
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Quorvane.ini"});
  Save(s);
  EXPECT_EQ(Load(), s);
}
} // namespace

std::unique_ptr<TTestFolder> NewTestFolder() { return std::make_unique<TPosixTestFolder>(); }
