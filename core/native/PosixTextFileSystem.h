#pragma once
// The settings file's boundary in the native build: POSIX files, and glibc's iconv for code
// page 932. File names are UTF-8 on disk.
#include <iconv.h>

#include "TextFile.h"

class TPosixTextFileSystem : public TTextFileSystem {
public:
  TPosixTextFileSystem();
  ~TPosixTextFileSystem() override;
  TPosixTextFileSystem(const TPosixTextFileSystem&) = delete;
  TPosixTextFileSystem& operator=(const TPosixTextFileSystem&) = delete;

  std::optional<std::string> ReadAll(const std::wstring& path) override;
  bool DecodeCp932(std::string_view bytes, std::wstring& text) override;
  bool EncodeCp932(std::wstring_view text, std::string& bytes) override;
  TSaveTarget SaveTarget(const std::wstring& path) override;
  std::unique_ptr<TSaveFile> CreateBeside(const std::wstring& file, std::wstring& name, TFileResult& result) override;
  std::unique_ptr<TSaveFile> OpenForUpdate(const std::wstring& file, TFileResult& result) override;
  TFileResult Replace(const std::wstring& from, const std::wstring& to) override;
  void Remove(const std::wstring& name) override;

private:
  iconv_t toText_;
  iconv_t toCp932_;
};
