#pragma once
// The settings file tests on either system: a folder of the test's own on the system's disk,
// the system's file layer, and what each system does to make a file unreadable or read-only
// and the words it gives for why. One suite runs natively and under Wine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Errors.h"
#include "ExIniFiles.h"
#include "FormSettingsPrinter.h"
#include "SettingsExamples.h"

class TTestFolder {
public:
  virtual ~TTestFolder() = default;
  virtual TTextFileSystem& Files() = 0;
  virtual std::wstring Dir() const = 0;
  virtual wchar_t Delimiter() const = 0;
  // The bytes of the file path, put there or read back without the program's file layer.
  virtual void Put(const std::wstring& path, const std::string& bytes) = 0;
  virtual std::string Bytes(const std::wstring& path) const = 0;
  // The names in the folder.
  virtual std::vector<std::wstring> Entries() const = 0;
  // Makes path a file that cannot be read, for as long as the folder lives; the system's
  // reason.
  virtual std::wstring MakeUnreadable(const std::wstring& path) = 0;
  // Makes the file at path read-only; the system's reason for refusing to replace it.
  virtual std::wstring MakeReadOnly(const std::wstring& path) = 0;
  // The system's reason for refusing to create a file in a folder that does not exist.
  virtual std::wstring NoFolderReason() const = 0;

  std::wstring Path(const std::wstring& name) const { return Dir() + Delimiter() + name; }
  std::wstring Path(const std::wstring& folder, const std::wstring& name) const {
    return Path(folder) + Delimiter() + name;
  }
};

// A new empty folder on the system's disk, removed with the object.
std::unique_ptr<TTestFolder> NewTestFolder();

class SettingsFile : public testing::Test {
protected:
  std::unique_ptr<TTestFolder> folder = NewTestFolder();
  TTextFileSystem& files = folder->Files();
  const std::wstring exe = folder->Path(L"Quorvane.exe");
  const std::wstring ini = folder->Path(L"Quorvane.ini");

  void Put(const std::string& bytes) const { folder->Put(ini, bytes); }
  std::string Disk() const { return folder->Bytes(ini); }
  std::vector<std::wstring> Entries() const { return folder->Entries(); }
  TFormSettings Load() { return LoadLikeFormCreate(exe, files); }
  void Save(const TFormSettings& s) { SaveLikeFormDestroy(exe, files, s); }

  // The message of the EFileError that f raises; empty when it raises none.
  template <class F> static std::wstring ErrorOf(F f) {
    try {
      f();
    } catch (const EFileError& e) {
      return e.Message();
    }
    return L"";
  }
  static std::wstring CannotRead(const std::wstring& path, const std::wstring& reason) {
    return L"設定ファイル \"" + path + L"\" を読み込めません: " + reason;
  }
  static std::wstring CannotWrite(const std::wstring& path, const std::wstring& reason) {
    return L"設定ファイル \"" + path + L"\" に書き込めません: " + reason;
  }
};
