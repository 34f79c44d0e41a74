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

// Limits that keep what other programs send within bounds.
// How long a later start waits for an answer at all; a deadline further away is no later start's.
constexpr std::uint64_t HandOverLimitMs = 5000;
// The arguments the launcher acts on: a version, then a project.
constexpr std::size_t HandOverArgCount = 2;
// Their characters together; a longer request is refused on both sides.
constexpr std::size_t MaxHandOverChars = 32000;
// The largest block either side makes or takes.
constexpr std::size_t MaxHandOverBytes = 8 + 2 * (MaxHandOverChars + 2 * HandOverArgCount);
// Requests taken and not yet run: one at a time, so that a request is taken only when it will
// run, never while another one's handling (a launch, a question) could end the launcher first.
// The later starts beyond it are told to wait.
constexpr std::size_t MaxPendingHandOvers = 1;

// Whether a request can be handed over at all: only the arguments the launcher uses count.
bool HandOverFits(const std::vector<std::wstring>& args);

std::string EncodeHandOver(const THandOver& handOver);
// nullopt for anything that is not such a block (cut short, an odd length, no final NUL).
std::optional<THandOver> DecodeHandOver(const void* data, std::size_t size);

// What the first launcher takes of a block sent at now (the same clock as the deadline): the
// arguments it uses, or nullopt for a block that is no such request, one too long, or one whose
// deadline is less than margin away (its answer would come too late) or further than the limit.
std::optional<THandOver> AcceptedHandOver(const void* data, std::size_t size, std::uint64_t now,
                                          std::uint64_t margin);
