#include "StartArguments.h"

#include <algorithm>

#include "CommandLine.h"
#include "PathParts.h"

namespace {
bool LooksLikeProject(const std::wstring& text) {
  if (text.find_first_of(L"\\/:") != std::wstring::npos) return true;
  const std::wstring ext = ExtractFileExt(text);
  for (const wchar_t* known : {L".dpr", L".bpg", L".dpk", L".bpk", L".dproj", L".groupproj"})
    if (SameTextAscii(ext, known)) return true;
  return false;
}
} // namespace

TStartArguments SplitStartArguments(const std::wstring& commandLine, const std::vector<std::wstring>& versions,
                                    const std::function<bool(const std::wstring&)>& fileExists) {
  const std::wstring first = ParamStr(commandLine, 1), second = ParamStr(commandLine, 2);
  if (!second.empty()) return {first, second};
  if (first.empty()) return {};
  const bool version =
      std::any_of(versions.begin(), versions.end(), [&](const std::wstring& v) { return SameTextAscii(v, first); });
  if (version || !(fileExists(first) || LooksLikeProject(first))) return {first, L""};
  return {L"", first};
}
