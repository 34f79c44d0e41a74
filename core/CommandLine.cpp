#include "CommandLine.h"

std::wstring ParamStr(const std::wstring& commandLine, int index) {
  size_t p = 0;
  const size_t n = commandLine.size();
  for (int i = 0;; ++i) {
    while (p < n && commandLine[p] <= L' ') ++p;
    if (p >= n) return std::wstring();
    std::wstring arg;
    bool quoted = false;
    while (p < n && (quoted || commandLine[p] > L' ')) {
      if (commandLine[p] == L'"')
        quoted = !quoted;
      else
        arg += commandLine[p];
      ++p;
    }
    if (i == index) return arg;
  }
}
