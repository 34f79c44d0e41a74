#pragma once
// The libraries another process has loaded, for tests and benchmarks that check what a start
// costs.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <string>
#include <vector>

// The file names of the libraries the process has loaded, in lower case, sorted; empty when
// the process cannot be read.
inline std::vector<std::wstring> LoadedModules(HANDLE process) {
  std::vector<HMODULE> modules(1024);
  DWORD bytes = 0;
  std::vector<std::wstring> names;
  if (!EnumProcessModulesEx(process, modules.data(), DWORD(modules.size() * sizeof(HMODULE)), &bytes, LIST_MODULES_ALL))
    return names;
  modules.resize(std::min<size_t>(modules.size(), bytes / sizeof(HMODULE)));
  for (HMODULE m : modules) {
    wchar_t name[MAX_PATH] = {};
    if (!GetModuleBaseNameW(process, m, name, MAX_PATH)) continue;
    CharLowerW(name);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
