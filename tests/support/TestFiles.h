#pragma once
// Files as the tests see them on disk: whole bytes in and out, the lines of a UTF-8 log, and
// text in code page 932, the settings file's encoding.
#include <windows.h>

#include <string>
#include <utility>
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

// The Unix name of a file, from Wine's own mapping; empty outside Wine.
inline std::wstring UnixName(const std::wstring& path) {
  using TUnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName =
      reinterpret_cast<TUnixName>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unixName ? unixName(path.c_str()) : nullptr;
  if (!name) return std::wstring();
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), int(wide.size()));
  HeapFree(GetProcessHeap(), 0, name);
  wide.pop_back();
  return wide;
}

// A Unix program: Wine gives no handle to wait on it, so this waits until done holds.
template <class P> bool RunUnix(std::wstring cmd, P done) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  for (int i = 0; i < 500; ++i, Sleep(10))
    if (done()) return true;
  return false;
}

// "ln" on the Unix side, as a package manager links the file it keeps, or with symbolic as a
// user links a synchronised folder's file.
inline bool UnixLink(const std::wstring& target, const std::wstring& link, bool symbolic) {
  return RunUnix(std::wstring(L"Z:\\bin\\ln ") + (symbolic ? L"-s " : L"") + L"\"" + UnixName(target) + L"\" \"" +
                     UnixName(link) + L"\"",
                 [&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// Wine removes no symbolic link (DeleteFileW reports success and leaves it): the Unix side
// does.
inline bool UnixRemove(const std::wstring& path) {
  return RunUnix(L"Z:\\bin\\rm -f \"" + UnixName(path) + L"\"", [&] {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;
    FindClose(find);
    return false;
  });
}

inline BY_HANDLE_FILE_INFORMATION FileInfo(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(f, &info);
  CloseHandle(f);
  return info;
}
inline DWORD LinkCount(const std::wstring& path) { return FileInfo(path).nNumberOfLinks; }
inline std::pair<DWORD, DWORD> FileId(const std::wstring& path) {
  const BY_HANDLE_FILE_INFORMATION info = FileInfo(path);
  return {info.nFileIndexHigh, info.nFileIndexLow};
}
