#pragma once
// Files as the tests see them on disk: whole bytes in and out, the lines of a UTF-8 log, and
// text in code page 932, the settings file's encoding.
#include <windows.h>

#include <string>
#include <vector>

// The file's bytes; "(no file)" when it cannot be opened, which reads well in a failure.
inline std::string FileBytes(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "(no file)";
  std::string bytes;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) bytes.append(buf, got);
  CloseHandle(f);
  return bytes;
}

inline bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(f);
  return ok;
}

// The lines of a UTF-8 file, each ended by LF; an unfinished last line is left out.
inline std::vector<std::wstring> Utf8Lines(const std::wstring& path) {
  std::vector<std::wstring> lines;
  const std::string utf8 = FileBytes(path);
  if (utf8 == "(no file)") return lines;
  std::wstring text(utf8.size(), L'\0');
  text.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), int(text.size()))));
  for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

inline std::string Cp932(const std::wstring& text) {
  const int n = WideCharToMultiByte(932, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size_t(n), '\0');
  WideCharToMultiByte(932, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}
