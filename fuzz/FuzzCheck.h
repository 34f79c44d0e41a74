#pragma once
// A check that stops the fuzzer with the input that broke it, in every build type.
#include <cstdio>
#include <cstdlib>

#define QV_CHECK(condition)                                                                                            \
  do {                                                                                                                 \
    if (!(condition)) {                                                                                                \
      std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition);                                     \
      std::abort();                                                                                                    \
    }                                                                                                                  \
  } while (0)
