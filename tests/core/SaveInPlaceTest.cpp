// Where the atomic save cannot put its temporary file: a file name near the system's limit,
// and a folder that takes no new file while the file in it is writable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Errors.h"
#include "SettingsExamples.h"
#include "native/PosixTextFileSystem.h"

namespace {
namespace fs = std::filesystem;

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class SaveWithoutTemporaryFile : public testing::Test {
protected:
  TPosixTextFileSystem files;
  std::string dir;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qvplace-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  }
  void TearDown() override {
    chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Saves s beside exe as a user who may not add files to the folder: as root, whom no
  // permission stops, in a child that has become "nobody"; otherwise with the folder made
  // read-only. The error's message, empty when the save worked.
  std::string SaveInReadOnlyFolder(const std::wstring& exe, const TFormSettings& s) {
    auto save = [&]() -> std::string {
      try {
        SaveLikeFormDestroy(exe, files, s);
      } catch (const EFileError& e) {
        std::string message;
        AppendUtf8(e.Message(), message);
        return message;
      }
      return "";
    };
    if (geteuid() != 0) {
      chmod(dir.c_str(), 0555);
      const std::string message = save();
      chmod(dir.c_str(), 0755);
      return message;
    }
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(out[0]);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      const std::string message = save();
      (void)!write(out[1], message.data(), message.size());
      _exit(0);
    }
    close(out[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return message;
  }
};

TEST_F(SaveWithoutTemporaryFile, ANameNearTheSystemsLimitStillSaves) {
  // A 250-byte name: the temporary file's name must be no longer than it, or this save fails
  // where the load worked.
  const std::string name(246, 'q');
  const std::wstring exe = Wide(dir + "/" + name + ".exe");
  SaveLikeFormDestroy(exe, files, ExampleSettings());
  EXPECT_EQ(Bytes(dir + "/" + name + ".ini"), ExampleFileBytes());
  EXPECT_EQ(Entries(), std::vector<std::string>{name + ".ini"});
  EXPECT_EQ(LoadLikeFormCreate(exe, files), ExampleSettings());
}

TEST_F(SaveWithoutTemporaryFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  const std::string ini = dir + "/Quorvane.ini";
  // Longer than what replaces it (the save drops the comment), so the end must be cut off.
  std::ofstream(ini, std::ios::binary) << ";" << std::string(400, 'x') << "\r\n" << ExampleFileBytes();
  ASSERT_EQ(chmod(ini.c_str(), 0666), 0);
  struct stat before {};
  ASSERT_EQ(stat(ini.c_str(), &before), 0);

  EXPECT_EQ(SaveInReadOnlyFolder(Wide(dir + "/Quorvane.exe"), ExampleSettings()), "");
  EXPECT_EQ(Bytes(ini), ExampleFileBytes());
  EXPECT_EQ(Entries(), std::vector<std::string>{"Quorvane.ini"});
  struct stat after {};
  ASSERT_EQ(stat(ini.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "written in place, not replaced";
}

TEST_F(SaveWithoutTemporaryFile, WithoutAFileTheFoldersRefusalIsTheReason) {
  EXPECT_EQ(SaveInReadOnlyFolder(Wide(dir + "/Quorvane.exe"), ExampleSettings()),
            "設定ファイル \"" + dir + "/Quorvane.ini\" に書き込めません: Permission denied");
  EXPECT_TRUE(Entries().empty());
}
} // namespace
