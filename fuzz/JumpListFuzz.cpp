// The taskbar's jump list from any list of projects and versions: every link reads back, through
// the command line the link starts the program with, to its project and its version.
#include <fuzzer/FuzzedDataProvider.h>

#include "CommandLine.h"
#include "FuzzCheck.h"
#include "JumpListPlan.h"
#include "PathParts.h"

namespace {
std::wstring Text(FuzzedDataProvider& in) {
  static const wchar_t pick[] = {L'"', L' ', L'\\', L'a', L'B', L'.', L':', L'=', L'作', L'\t'};
  std::wstring text;
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 12); n > 0; --n)
    text += pick[in.ConsumeIntegralInRange<size_t>(0, std::size(pick) - 1)];
  return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::wstring> actives{L"通常起動"};
  std::map<std::wstring, std::wstring> versions;
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 8); n > 0; --n) {
    actives.push_back(Text(in));
    if (in.ConsumeBool()) versions[actives.back()] = Text(in);
  }
  std::vector<std::wstring> removed;
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 2); n > 0; --n) removed.push_back(Text(in));
  const size_t slots = in.ConsumeIntegralInRange<size_t>(0, 10);

  const std::vector<TJumpLink> links = PlanJumpList(actives, versions, slots, removed);
  QV_CHECK(links.size() <= slots);
  for (const TJumpLink& link : links) {
    const std::vector<std::wstring> args = ParamList(L"Quorvane.exe " + link.Arguments);
    QV_CHECK(!args.empty() && args.size() <= 2);
    const std::wstring& project = args.back();
    QV_CHECK(JumpLinkProject(link.Arguments) == project);
    QV_CHECK(std::find(actives.begin() + 1, actives.end(), project) != actives.end());
    const auto v = versions.find(project);
    if (args.size() == 2)
      QV_CHECK(v != versions.end() && v->second == args[0]);
    else
      QV_CHECK(v == versions.end() || v->second.empty());
    for (const std::wstring& r : removed) QV_CHECK(!SameTextAscii(JumpLinkProject(r), project));
  }
  return 0;
}
