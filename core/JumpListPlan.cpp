#include "JumpListPlan.h"

#include <algorithm>

#include "CommandLine.h"
#include "LaunchPlan.h"
#include "PathParts.h"

std::wstring JumpLinkProject(const std::wstring& arguments) {
  // ParamStr counts the program's own name as argument 0.
  const std::wstring line = L"Quorvane.exe " + arguments;
  std::wstring last;
  for (int i = 1;; ++i) {
    std::wstring a = ParamStr(line, i);
    if (a.empty()) return last;
    last = std::move(a);
  }
}

std::vector<TJumpLink> PlanJumpList(const std::vector<std::wstring>& actives,
                                    const std::map<std::wstring, std::wstring>& versions, size_t slots,
                                    const std::vector<std::wstring>& removed) {
  std::vector<std::wstring> gone;
  for (const std::wstring& r : removed) gone.push_back(JumpLinkProject(r));
  std::vector<TJumpLink> links;
  std::vector<std::wstring> listed;
  for (size_t i = 1; i < actives.size() && links.size() < slots; ++i) {
    const std::wstring& path = actives[i];
    const auto same = [&](const std::wstring& p) { return SameTextAscii(p, path); };
    if (path.empty() || std::any_of(gone.begin(), gone.end(), same) ||
        std::any_of(listed.begin(), listed.end(), same))
      continue;
    listed.push_back(path);
    TJumpLink link;
    link.Title = ExtractFileName(path);
    link.Arguments = QuotedArgument(path);
    link.Description = path;
    if (const auto v = versions.find(path); v != versions.end() && !v->second.empty()) {
      link.Arguments = QuotedArgument(v->second) + L" " + link.Arguments;
      link.Description += L"\nIDE: " + v->second;
    }
    links.push_back(std::move(link));
  }
  return links;
}
