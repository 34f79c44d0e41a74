// The program's command line, as a shortcut, a jump list or another program may write it: any
// text reads into arguments without fault, the start arguments taken from it are two of them,
// and arguments written with QuotedArgument read back as they were written, whatever they hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "CommandLine.h"
#include "FuzzCheck.h"
#include "LaunchPlan.h"
#include "StartArguments.h"

namespace {
std::wstring Text(FuzzedDataProvider& in, size_t most) {
  // Quotes, blanks, backslashes and NULs are what the reader decides on; others stand for the rest.
  static const wchar_t pick[] = {L'"', L' ', L'\t', L'\\', L'\0', L'a', L'.', L':', L'あ', L','};
  std::wstring text;
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, most); n > 0 && in.remaining_bytes() > 0; --n) {
    const auto b = in.ConsumeIntegral<std::uint8_t>();
    text += b < 200 ? pick[b % std::size(pick)] : wchar_t(0x80 + b);
  }
  return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::wstring line = Text(in, 64);
  const std::vector<std::wstring> args = ParamList(line);
  for (size_t i = 0; i < args.size(); ++i) QV_CHECK(ParamStr(line, int(i + 1)) == args[i]);
  const std::vector<std::wstring> versions{L"7.0", L"Delphi 5"};
  const TStartArguments start = SplitStartArguments(line, versions, [](const std::wstring& p) { return p.size() % 2; });
  QV_CHECK(start.Version.empty() || std::find(args.begin(), args.end(), start.Version) != args.end());
  QV_CHECK(start.Project.empty() || std::find(args.begin(), args.end(), start.Project) != args.end());

  std::vector<std::wstring> written;
  std::wstring quoted = L"Quorvane.exe";
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 4); n > 0; --n) {
    written.push_back(Text(in, 16));
    quoted += L" " + QuotedArgument(written.back());
  }
  QV_CHECK(ParamList(quoted) == written);
  return 0;
}
