#include <gtest/gtest.h>

#include <climits>

#include "stdInt.h"

namespace {
struct Fit {
  std::int32_t value, lower, upper;
  bool wrap;
  std::int32_t expected;
  friend void PrintTo(const Fit& f, std::ostream* os) {
    *os << "FitRange(" << f.value << ", " << f.lower << ", " << f.upper << ", " << (f.wrap ? "true" : "false") << ")";
  }
};

class FitRangeTable : public testing::TestWithParam<Fit> {};

TEST_P(FitRangeTable, Result) {
  const Fit& f = GetParam();
  EXPECT_EQ(FitRange(f.value, f.lower, f.upper, f.wrap), f.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRangeTable,
    testing::Values(
        // Inside the range, bounds included, whatever the flag.
        Fit{5, 0, 9, false, 5}, Fit{5, 0, 9, true, 5}, Fit{0, 0, 9, false, 0}, Fit{0, 0, 9, true, 0},
        Fit{9, 0, 9, false, 9}, Fit{9, 0, 9, true, 9},
        // One step outside: clamp to the nearer bound, or wrap to the opposite one.
        Fit{-1, 0, 9, false, 0}, Fit{-1, 0, 9, true, 9}, Fit{10, 0, 9, false, 9}, Fit{10, 0, 9, true, 0},
        // Far outside: still the opposite bound, never a remainder.
        Fit{-50, 0, 9, true, 9}, Fit{50, 0, 9, true, 0}, Fit{-50, 0, 9, false, 0}, Fit{50, 0, 9, false, 9},
        // Empty or one-point ranges give the lower bound.
        Fit{7, 3, 3, false, 3}, Fit{7, 3, 3, true, 3}, Fit{3, 3, 3, true, 3}, Fit{7, 0, -1, false, 0},
        Fit{7, 0, -1, true, 0}, Fit{0, 1, 0, true, 1}, Fit{0, 1, 0, false, 1},
        // The list the up/down buttons step through: item 0 is out of reach.
        Fit{0, 1, 4, true, 4}, Fit{5, 1, 4, true, 1}, Fit{0, 1, 1, true, 1},
        // The extremes of 32-bit integers: no overflow anywhere.
        Fit{INT_MIN, 0, 9, true, 9}, Fit{INT_MAX, 0, 9, true, 0}, Fit{INT_MIN, 0, 9, false, 0},
        Fit{INT_MAX, 0, 9, false, 9}, Fit{INT_MIN, INT_MIN, INT_MAX, true, INT_MIN},
        Fit{INT_MAX, INT_MIN, INT_MAX, false, INT_MAX}, Fit{0, INT_MIN, INT_MAX, true, 0},
        Fit{INT_MIN, INT_MIN + 1, INT_MAX, true, INT_MAX}, Fit{INT_MAX, INT_MIN, INT_MAX - 1, true, INT_MIN},
        Fit{INT_MIN, INT_MAX, INT_MIN, true, INT_MAX}, Fit{5, INT_MAX, INT_MAX, false, INT_MAX},
        Fit{5, INT_MIN, INT_MIN, true, INT_MIN}));
} // namespace
