// Every step of a save failing in turn, through the file system the settings classes use: the
// file holds its old bytes exactly (or, where even they could not be written back, the error
// says so), no temporary file is left, and between any two steps the file loads as the old
// settings or as the new ones, whatever ends the process there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Errors.h"
#include "FormSettingsPrinter.h"
#include "SettingsExamples.h"
#include "Utf8.h"
#include "native/PosixTextFileSystem.h"

namespace {
namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The system's file layer, one step of which fails: the count-th call of step (1 the first),
// with the given status; a failing write first writes half its bytes, as a disk that fills up
// does. Before every step the file's bytes are kept, as a process ended there would leave them.
class TFailingFiles : public TPosixTextFileSystem {
public:
  std::string step;
  int count = 0;
  TFileResult::TStatus status = TFileResult::fsFailed;
  bool folderRefuses = false; // every temporary file is refused: access denied
  std::string watched;        // the settings file
  std::vector<std::string> snapshots;
  std::map<std::string, int> calls;
  bool mixed = false; // a write has just failed part-way

  TFileResult Fault() const { return {status, L"No space left on device"}; }
  // Before every step, those of the restore after a failure included. After a write that
  // failed part-way the file is mixed until the next write brings the old bytes back: that one
  // window is left to an end of the process exactly there.
  bool Fails(const std::string& name) {
    if (!mixed) Snapshot();
    if (name == "write") mixed = false;
    const bool now = ++calls[name] == count && name == step;
    if (now && name == "write") mixed = true;
    return now;
  }
  void Snapshot() {
    if (!watched.empty() && fs::exists(watched)) snapshots.push_back(Bytes(watched));
  }

  class TFile : public TSaveFile {
  public:
    TFile(TFailingFiles& owner, std::unique_ptr<TSaveFile> inner) : owner_(owner), inner_(std::move(inner)) {}
    TFileResult ReadAll(std::string& bytes, std::uint64_t limit) override {
      return owner_.Fails("read") ? owner_.Fault() : inner_->ReadAll(bytes, limit);
    }
    TFileResult WriteAt(std::uint64_t at, std::string_view bytes) override {
      if (!owner_.Fails("write")) return inner_->WriteAt(at, bytes);
      inner_->WriteAt(at, bytes.substr(0, bytes.size() / 2));
      return owner_.Fault();
    }
    TFileResult SetLength(std::uint64_t length) override {
      return owner_.Fails("cut") ? owner_.Fault() : inner_->SetLength(length);
    }
    TFileResult Flush() override { return owner_.Fails("flush") ? owner_.Fault() : inner_->Flush(); }
    TFileResult Close() override {
      const bool fails = owner_.Fails("close");
      const TFileResult closed = inner_->Close();
      return fails ? owner_.Fault() : closed;
    }

  private:
    TFailingFiles& owner_;
    std::unique_ptr<TSaveFile> inner_;
  };

  std::unique_ptr<TSaveFile> CreateBeside(const std::wstring& file, std::wstring& name, TFileResult& result) override {
    if (Fails("create") || folderRefuses) {
      result = folderRefuses ? TFileResult{TFileResult::fsAccessDenied, L"Permission denied"} : Fault();
      return nullptr;
    }
    auto inner = TPosixTextFileSystem::CreateBeside(file, name, result);
    return inner ? std::make_unique<TFile>(*this, std::move(inner)) : nullptr;
  }
  std::unique_ptr<TSaveFile> OpenForUpdate(const std::wstring& file, TFileResult& result) override {
    if (Fails("open")) {
      result = Fault();
      return nullptr;
    }
    auto inner = TPosixTextFileSystem::OpenForUpdate(file, result);
    return inner ? std::make_unique<TFile>(*this, std::move(inner)) : nullptr;
  }
  TFileResult Replace(const std::wstring& from, const std::wstring& to) override {
    return Fails("replace") ? Fault() : TPosixTextFileSystem::Replace(from, to);
  }
};

// The settings before and after: a version grown from "7.0" to "Trial", as in a user's report,
// with an entry more (so that the new content's tail after the old bytes would read as an
// entry of its own), and a list that lost an entry, so that the file must both grow and shrink.
TFormSettings Before() {
  TFormSettings s = ExampleSettings();
  s.LastUseIDE = L"7.0";
  s.Actives.push_back(L"C:\\Work\\Other\\Other.dpr");
  return s;
}
TFormSettings Longer() {
  TFormSettings s = Before();
  s.LastUseIDE = L"Trial";
  s.Actives.push_back(L"C:\\Work\\Third\\Third.dpr");
  return s;
}
TFormSettings Shorter() {
  TFormSettings s = Before();
  s.Actives.pop_back();
  return s;
}

enum TPlace { Alone, Linked, LockedFolder };

struct TStepCase {
  const char* Name;
  TPlace Place;     // where the file is; linked or in a locked folder, it is written in place
  bool Grows;       // the new content is longer than the old
  const char* Step; // the step that fails, and its call
  int Count;
  TFileResult::TStatus Status = TFileResult::fsFailed;
};

class SaveSteps : public testing::TestWithParam<TStepCase> {
protected:
  std::string dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qvsteps-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::wstring Wide(const std::string& s) const {
    std::wstring w;
    AppendUtf8Decoded(s, w);
    return w;
  }
  TFormSettings LoadBytes(const std::string& bytes) {
    fs::create_directories(dir + "/look");
    std::ofstream(dir + "/look/Quorvane.ini", std::ios::binary | std::ios::trunc) << bytes;
    TPosixTextFileSystem files;
    return LoadLikeFormCreate(Wide(dir + "/look/Quorvane.exe"), files);
  }
};

TEST_P(SaveSteps, AFailedStepLeavesTheOldBytesAndEveryStepBoundaryLoadsAsOldOrNew) {
  const TStepCase& c = GetParam();
  const std::string ini = dir + "/Quorvane.ini";
  const std::wstring exe = Wide(dir + "/Quorvane.exe");
  TFailingFiles files;
  SaveLikeFormDestroy(exe, files, Before());
  if (c.Place == Linked) {
    ASSERT_EQ(link(ini.c_str(), (dir + "/kept.ini").c_str()), 0);
  }
  files.folderRefuses = c.Place == LockedFolder;
  const std::string old = Bytes(ini);
  const TFormSettings after = c.Grows ? Longer() : Shorter();

  files.step = c.Step;
  files.count = c.Count;
  files.status = c.Status;
  files.watched = ini;
  files.calls.clear();
  std::wstring message;
  bool damaged = false;
  try {
    SaveLikeFormDestroy(exe, files, after);
  } catch (const EFileError& e) {
    message = e.Message();
    damaged = e.Damaged();
  }
  const std::string cannot = "設定ファイル \"" + ini + "\" に書き込めません: No space left on device";
  std::string got;
  AppendUtf8(message, got);
  EXPECT_EQ(got, cannot);
  EXPECT_FALSE(damaged);
  EXPECT_EQ(Bytes(ini), old) << "the old bytes, exactly";
  if (c.Place == Linked) {
    EXPECT_EQ(Bytes(dir + "/kept.ini"), old);
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names.size(), c.Place == Linked ? 2u : 1u) << "no temporary file left";

  files.Snapshot();
  for (const std::string& snapshot : files.snapshots) {
    const TFormSettings loaded = LoadBytes(snapshot);
    EXPECT_TRUE(loaded == Before() || loaded == after) << testing::PrintToString(snapshot);
  }
}

const TStepCase StepCases[] = {
    {"TemporaryFileNotMadeOnAFullDisk", Alone, true, "create", 1},
    {"TemporaryFileWrite", Alone, true, "write", 1},
    {"TemporaryFileFlush", Alone, true, "flush", 1},
    {"TemporaryFileClose", Alone, true, "close", 1},
    {"Rename", Alone, true, "replace", 1},
    {"LinkedOpen", Linked, true, "open", 1},
    {"LinkedReadOfTheOldBytes", Linked, true, "read", 1},
    {"LinkedRoomWrite", Linked, true, "write", 1},
    {"LinkedRoomFlush", Linked, true, "flush", 1},
    {"LinkedContentWrite", Linked, true, "write", 2},
    {"LinkedCut", Linked, true, "cut", 1},
    {"LinkedFlush", Linked, true, "flush", 2},
    {"LinkedShrinkingContentWrite", Linked, false, "write", 1},
    {"LinkedShrinkingCut", Linked, false, "cut", 1},
    {"LinkedShrinkingFlush", Linked, false, "flush", 1},
    {"LockedFolderOpen", LockedFolder, true, "open", 1},
    {"LockedFolderRoomWrite", LockedFolder, true, "write", 1},
    {"LockedFolderContentWrite", LockedFolder, true, "write", 2},
    {"LockedFolderShrinkingCut", LockedFolder, false, "cut", 1},
    {"LockedFolderFlush", LockedFolder, false, "flush", 1},
};

INSTANTIATE_TEST_SUITE_P(EachStep, SaveSteps, testing::ValuesIn(StepCases),
                         [](const testing::TestParamInfo<TStepCase>& info) { return std::string(info.param.Name); });

class SaveDecisions : public SaveSteps {};

TEST_F(SaveDecisions, OnlyAFolderThatRefusesNewFilesSendsTheSaveToTheFileItself) {
  const std::string ini = dir + "/Quorvane.ini";
  const std::wstring exe = Wide(dir + "/Quorvane.exe");
  TFailingFiles files;
  SaveLikeFormDestroy(exe, files, Before());
  struct stat before {};
  ASSERT_EQ(stat(ini.c_str(), &before), 0);
  files.step = "create";
  files.count = 1;
  files.status = TFileResult::fsAccessDenied;
  files.calls.clear();
  SaveLikeFormDestroy(exe, files, Longer());
  TPosixTextFileSystem plain;
  EXPECT_EQ(LoadLikeFormCreate(exe, plain), Longer());
  struct stat after {};
  ASSERT_EQ(stat(ini.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
  EXPECT_EQ(after.st_size, off_t(Bytes(ini).size()));
  EXPECT_EQ(Bytes(ini).back(), '\n');
}

// The content's write fails part-way, and so does every write after it, the one that would
// bring the old bytes back included (a share gone).
struct TShareGone : public TPosixTextFileSystem {
  struct TFile : public TSaveFile {
    std::unique_ptr<TSaveFile> inner;
    int writes = 0;
    TFileResult ReadAll(std::string& b, std::uint64_t l) override { return inner->ReadAll(b, l); }
    TFileResult WriteAt(std::uint64_t at, std::string_view b) override {
      if (++writes < 2) return inner->WriteAt(at, b);
      inner->WriteAt(at, b.substr(0, b.size() / 2));
      return {TFileResult::fsFailed, L"The network path was not found"};
    }
    TFileResult SetLength(std::uint64_t n) override { return inner->SetLength(n); }
    TFileResult Flush() override { return inner->Flush(); }
    TFileResult Close() override { return inner->Close(); }
  };
  std::unique_ptr<TSaveFile> OpenForUpdate(const std::wstring& file, TFileResult& result) override {
    auto f = std::make_unique<TFile>();
    f->inner = TPosixTextFileSystem::OpenForUpdate(file, result);
    if (!f->inner) return nullptr;
    return f;
  }
};

TEST_F(SaveDecisions, AFileThatCannotBeWrittenBackIsReportedDamaged) {
  const std::string ini = dir + "/Quorvane.ini";
  const std::wstring exe = Wide(dir + "/Quorvane.exe");
  TShareGone files;
  SaveLikeFormDestroy(exe, files, Before());
  ASSERT_EQ(link(ini.c_str(), (dir + "/kept.ini").c_str()), 0);
  try {
    SaveLikeFormDestroy(exe, files, Longer());
    ADD_FAILURE() << "saved";
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Damaged());
    EXPECT_NE(e.Message().find(L"元の内容に戻すこともできなかった"), std::wstring::npos);
  }
}
} // namespace
