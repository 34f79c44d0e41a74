#include "stdInt.h"

std::int32_t FitRange(std::int32_t value, std::int32_t lower, std::int32_t upper, bool wrap) {
  if (upper <= lower) return lower;
  if (value < lower) return wrap ? upper : lower;
  if (value > upper) return wrap ? lower : upper;
  return value;
}
