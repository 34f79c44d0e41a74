#pragma once
// What a later start hands to the launcher already open for the same settings file: its
// arguments, its own name left out, and the moment after which it no longer waits for the
// answer, so that an answer that comes too late is not acted on.
//
// The block: the moment (the system's tick count in milliseconds) as 8 bytes, least
// significant first, then each argument as UTF-16 code units (2 bytes each, least significant
// first) followed by a NUL unit. No argument of a command line holds a NUL, so the list reads
// back exactly, empty arguments included, with nothing escaped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct THandOver {
  std::uint64_t Deadline = 0;
  std::vector<std::wstring> Args;
  bool operator==(const THandOver&) const = default;
};

std::string EncodeHandOver(const THandOver& handOver);
// nullopt for anything that is not such a block (cut short, an odd length, no final NUL).
std::optional<THandOver> DecodeHandOver(const void* data, std::size_t size);
