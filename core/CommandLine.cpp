/*
 * Cuts a command line into arguments in one pass, which both lookups run afresh at each call.
 */
#include "CommandLine.h"

namespace {
std::vector<std::wstring> Split(const std::wstring& commandLine) {
  std::vector<std::wstring> args;
  size_t p = 0;
  const size_t n = commandLine.size();
  for (;;) {
    while (p < n && commandLine[p] <= L' ') ++p;
    if (p >= n) return args;
    std::wstring arg;
    bool quoted = false;
    // An unclosed quote runs to the end of the text; a lone "" still gives an empty argument.
    while (p < n && (quoted || commandLine[p] > L' ')) {
      // Tested before the plain quote, which would end the quoting: "a""b" gives a"b.
      if (commandLine[p] == L'"' && quoted && p + 1 < n && commandLine[p + 1] == L'"')
        arg += commandLine[++p];
      else if (commandLine[p] == L'"')
        quoted = !quoted;
      else
        arg += commandLine[p];
      ++p;
    }
    args.push_back(std::move(arg));
  }
}
} // namespace

std::wstring ParamStr(const std::wstring& commandLine, int index) {
  const std::vector<std::wstring> args = Split(commandLine);
  // An index out of range reads the same as an empty argument.
  return index >= 0 && size_t(index) < args.size() ? args[size_t(index)] : std::wstring();
}

std::vector<std::wstring> ParamList(const std::wstring& commandLine) {
  std::vector<std::wstring> args = Split(commandLine);
  // A blank command line has no first item to erase.
  if (!args.empty()) args.erase(args.begin());
  return args;
}
