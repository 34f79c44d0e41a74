#pragma once
#include <cstdint>

// Brings value into [lower, upper]. Outside the range it lands on the nearer bound, or with
// wrap on the opposite one, however far outside it lies. An empty or one-point range
// (upper <= lower) always gives lower.
std::int32_t FitRange(std::int32_t value, std::int32_t lower, std::int32_t upper, bool wrap);
