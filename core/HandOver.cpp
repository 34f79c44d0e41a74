#include "HandOver.h"

namespace {
void PutUnit(std::string& out, std::uint32_t unit) {
  out += char(unit & 0xFF);
  out += char((unit >> 8) & 0xFF);
}
} // namespace

std::string EncodeHandOver(const THandOver& handOver) {
  std::string out;
  for (int i = 0; i < 8; ++i) out += char((handOver.Deadline >> (8 * i)) & 0xFF);
  for (const std::wstring& arg : handOver.Args) {
    for (const wchar_t c : arg) {
      const auto code = std::uint32_t(c);
      // Where wchar_t holds whole code points (not on Windows), as the pair UTF-16 uses.
      if (code > 0xFFFF) {
        PutUnit(out, 0xD800 + ((code - 0x10000) >> 10));
        PutUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        PutUnit(out, code);
      }
    }
    PutUnit(out, 0);
  }
  return out;
}

std::optional<THandOver> DecodeHandOver(const void* data, std::size_t size) {
  if (size < 8 || size % 2 != 0) return std::nullopt;
  const auto* b = static_cast<const unsigned char*>(data);
  THandOver h;
  for (int i = 0; i < 8; ++i) h.Deadline |= std::uint64_t(b[i]) << (8 * i);
  std::wstring arg;
  bool open = false;
  for (std::size_t p = 8; p < size; p += 2) {
    std::uint32_t unit = b[p] | std::uint32_t(b[p + 1]) << 8;
    if (unit == 0) {
      h.Args.push_back(std::move(arg));
      arg.clear();
      open = false;
      continue;
    }
    open = true;
    if constexpr (sizeof(wchar_t) > 2) {
      if (unit >= 0xD800 && unit < 0xDC00 && p + 3 < size) {
        const std::uint32_t low = b[p + 2] | std::uint32_t(b[p + 3]) << 8;
        if (low >= 0xDC00 && low < 0xE000) {
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          p += 2;
        }
      }
    }
    arg += wchar_t(unit);
  }
  if (open) return std::nullopt;
  return h;
}

namespace {
std::size_t UsedChars(const std::vector<std::wstring>& args) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < args.size() && i < HandOverArgCount; ++i) chars += args[i].size();
  return chars;
}
} // namespace

bool HandOverFits(const std::vector<std::wstring>& args) { return UsedChars(args) <= MaxHandOverChars; }

std::optional<THandOver> AcceptedHandOver(const void* data, std::size_t size, std::uint64_t now,
                                          std::uint64_t margin) {
  if (size > MaxHandOverBytes) return std::nullopt;
  std::optional<THandOver> h = DecodeHandOver(data, size);
  if (!h || h->Deadline < now + margin || h->Deadline > now + HandOverLimitMs) return std::nullopt;
  if (h->Args.size() > HandOverArgCount) h->Args.resize(HandOverArgCount);
  if (!HandOverFits(h->Args)) return std::nullopt;
  return h;
}
