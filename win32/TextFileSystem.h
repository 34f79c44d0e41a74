#pragma once
// The settings file's boundary with Windows: the file functions, and MultiByteToWideChar and
// WideCharToMultiByte for code page 932, which Windows converts whatever the system's own
// code page is.
#include "TextFile.h"

class TWin32TextFileSystem : public TTextFileSystem {
public:
  std::optional<std::string> ReadAll(const std::wstring& path) override;
  bool DecodeCp932(std::string_view bytes, std::wstring& text) override;
  bool EncodeCp932(std::wstring_view text, std::string& bytes) override;
  TSaveTarget SaveTarget(const std::wstring& path) override;
  std::unique_ptr<TSaveFile> CreateBeside(const std::wstring& file, std::wstring& name, TFileResult& result) override;
  std::unique_ptr<TSaveFile> OpenForUpdate(const std::wstring& file, TFileResult& result) override;
  TFileResult Replace(const std::wstring& from, const std::wstring& to) override;
  void Remove(const std::wstring& name) override;
};
