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
  void WriteAtomically(const std::wstring& path, std::string_view bytes) override;
  bool DecodeCp932(std::string_view bytes, std::wstring& text) override;
  bool EncodeCp932(std::wstring_view text, std::string& bytes) override;

private:
  iconv_t toText_;
  iconv_t toCp932_;
};
