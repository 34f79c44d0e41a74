#include "PathParts.h"

namespace {
size_t LastDelimiter(const std::wstring& path) { return path.find_last_of(L"\\:"); }

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }
} // namespace

std::wstring ExtractFileName(const std::wstring& path) {
  const size_t d = LastDelimiter(path);
  return d == std::wstring::npos ? path : path.substr(d + 1);
}

std::wstring ExtractFilePath(const std::wstring& path) {
  const size_t d = LastDelimiter(path);
  return d == std::wstring::npos ? std::wstring() : path.substr(0, d + 1);
}

std::wstring ExtractFolder(const std::wstring& path) {
  std::wstring folder = ExtractFilePath(path);
  const size_t n = folder.size();
  if (n >= 1 && folder[n - 1] == L'\\' && (n == 1 || (folder[n - 2] != L':' && folder[n - 2] != L'\\')))
    folder.pop_back();
  return folder;
}

std::wstring ParentFolder(const std::wstring& folder) {
  std::wstring f = folder;
  if (f.size() > 1 && f.back() == L'\\') f.pop_back();
  const size_t cut = f.find_last_of(L'\\');
  if (cut == std::wstring::npos) return folder;
  return cut == 2 && f[1] == L':' ? f.substr(0, 3) : f.substr(0, cut);
}

std::wstring ExtractFileExt(const std::wstring& path) {
  const size_t d = path.find_last_of(L"\\:.");
  if (d == std::wstring::npos || path[d] != L'.') return std::wstring();
  return path.substr(d);
}

std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext) {
  const size_t d = path.find_last_of(L"\\:.");
  if (d == std::wstring::npos || path[d] != L'.') return path + ext;
  return path.substr(0, d) + ext;
}

std::wstring ExeDirOf(const std::wstring& exePath) {
  std::wstring dir = ExtractFilePath(exePath);
  if (dir.empty() || dir.back() != L'\\') dir += L'\\';
  return dir;
}

bool SameTextAscii(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}
