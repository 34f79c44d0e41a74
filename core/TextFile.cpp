#include "TextFile.h"

#include <algorithm>

#include "Errors.h"

namespace {
std::wstring WriteErrorText(const std::wstring& path, const std::wstring& reason) {
  return L"設定ファイル \"" + path + L"\" に書き込めません: " + reason;
}

void Check(const std::wstring& path, const TFileResult& result) {
  if (!result) RaiseWriteError(path, result.Reason);
}

// What a blank tail of the file is made of. The load skips empty lines, so the file with such a
// tail loads as the content before it: between two steps of an in-place save the file is never
// half of one content and half of the other, whatever ends the process there.
constexpr char Blank = '\n';

// After a failed step of an in-place save: the old bytes written back and the file cut to their
// length. Overwriting what the file already holds and cutting need no new room, so only a file
// system that fails outright (a share gone) keeps this from working. The old bytes go back
// padded with blanks to the file's present length (at most reached when it cannot be read): an
// end of the process before the cut then leaves the old settings, not the old content followed
// by the tail of a longer new one.
[[noreturn]] void RestoreAndRaise(TSaveFile& file, const std::wstring& path, const std::string& old,
                                  std::uint64_t reached, const std::wstring& reason) {
  std::string present;
  const std::uint64_t length = file.ReadAll(present, MaxSettingsFileBytes) ? present.size() : reached;
  std::string padded(old);
  padded.resize(std::max<std::uint64_t>(old.size(), length), Blank);
  TFileResult back = file.WriteAt(0, padded);
  if (back) back = file.SetLength(old.size());
  if (back) back = file.Flush();
  if (!back)
    throw EFileError(WriteErrorText(path, reason) +
                         L"\n元の内容に戻すこともできなかったため、設定ファイルの内容は壊れているおそれがあります。",
                     true);
  RaiseWriteError(path, reason);
}
} // namespace

void RaiseReadError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" を読み込めません: " + reason);
}

void RaiseWriteError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(WriteErrorText(path, reason));
}

void RaiseTooLargeError(const std::wstring& path) {
  throw EFileError(L"設定ファイル \"" + path + L"\" は大きすぎるため読み込めません (" +
                   std::to_wstring(MaxSettingsFileBytes >> 20) + L" MB を超えています)。設定ファイルではないファイルか、壊れたファイルです。");
}

void TTextFileSystem::WriteAtomically(const std::wstring& path, std::string_view bytes) {
  const TSaveTarget target = SaveTarget(path);
  if (!target.ReadOnlyReason.empty()) RaiseWriteError(path, target.ReadOnlyReason);
  if (target.Shared) return WriteInPlace(path, target.File, bytes, L"");

  TFileResult made;
  std::wstring name;
  std::unique_ptr<TSaveFile> temp = CreateBeside(target.File, name, made);
  if (!temp) {
    // Only a folder that takes no new file (Program Files, whose installer made the file alone
    // writable) is reason to write the file itself; a full disk or a lost share is not.
    if (made.Status != TFileResult::fsAccessDenied) RaiseWriteError(path, made.Reason);
    return WriteInPlace(path, target.File, bytes, made.Reason);
  }
  try {
    Check(path, temp->WriteAt(0, bytes));
    Check(path, temp->Flush());
    Check(path, temp->Close());
    Check(path, Replace(name, target.File));
  } catch (...) {
    temp.reset();
    Remove(name);
    throw;
  }
}

// The file itself changes, in steps each of which leaves it loading as the old content or as the
// new one, and a failure of any of them brings the old bytes back:
// 1. room: the file grows to the new length with a blank tail, flushed, so that the space
//    is the file's before any of its bytes changes (a full disk stops it here);
// 2. the new content, padded with blanks to the old length, in one write over the old;
// 3. the cut to the new length; 4. the flush.
void TTextFileSystem::WriteInPlace(const std::wstring& path, const std::wstring& file, std::string_view bytes,
                                   const std::wstring& folderRefusal) {
  TFileResult opened;
  std::unique_ptr<TSaveFile> f = OpenForUpdate(file, opened);
  if (!f) {
    // No file to write over: the folder's refusal is the reason.
    RaiseWriteError(path, opened.Status == TFileResult::fsNotFound && !folderRefusal.empty() ? folderRefusal
                                                                                             : opened.Reason);
  }
  std::string old;
  if (const TFileResult read = f->ReadAll(old, MaxSettingsFileBytes); !read) {
    if (read.Status == TFileResult::fsTooLarge) RaiseTooLargeError(path);
    RaiseWriteError(path, read.Reason);
  }

  if (bytes.size() > old.size()) {
    TFileResult room = f->WriteAt(old.size(), std::string(bytes.size() - old.size(), Blank));
    if (room) room = f->Flush();
    if (!room) RestoreAndRaise(*f, path, old, bytes.size(), room.Reason);
  }
  std::string padded(bytes);
  padded.resize(std::max(bytes.size(), old.size()), Blank);
  TFileResult step = f->WriteAt(0, padded);
  if (step) step = f->SetLength(bytes.size());
  if (step) step = f->Flush();
  if (!step) RestoreAndRaise(*f, path, old, padded.size(), step.Reason);
  f->Close();
}
