// The block a later start hands over, as any program could send it: decoding any bytes ends
// within their size, the first launcher's acceptance keeps to its limits, and an encoded list
// of arguments (none holding a NUL) decodes to the same list.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "HandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const auto decoded = DecodeHandOver(data, size)) {
    size_t units = 0;
    for (const std::wstring& a : decoded->Args) units += a.size() + 1;
    QV_CHECK(8 + 2 * units <= size);
  }
  if (size >= 8) {
    const std::uint64_t now = std::uint64_t(data[0]) << 20;
    if (const auto taken = AcceptedHandOver(data, size, now, 500)) {
      QV_CHECK(taken->Args.size() <= HandOverArgCount);
      QV_CHECK(taken->Deadline >= now + 500 && taken->Deadline <= now + HandOverLimitMs);
      QV_CHECK(HandOverFits(taken->Args));
    }
  }

  FuzzedDataProvider in(data, size);
  THandOver sent;
  sent.Deadline = in.ConsumeIntegral<std::uint64_t>();
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 6); n > 0; --n) {
    std::wstring arg;
    for (size_t c = in.ConsumeIntegralInRange<size_t>(0, 12); c > 0; --c) {
      // Any code point but NUL; surrogates only where the system's text holds them as units.
      auto unit = wchar_t(in.ConsumeIntegralInRange<std::uint32_t>(1, sizeof(wchar_t) > 2 ? 0x10FFFF : 0xFFFF));
      if (sizeof(wchar_t) > 2 && unit >= 0xD800 && unit < 0xE000) unit = L'?';
      arg += unit;
    }
    sent.Args.push_back(arg);
  }
  const std::string block = EncodeHandOver(sent);
  QV_CHECK(DecodeHandOver(block.data(), block.size()) == sent);
  return 0;
}
