#pragma once
// Settings as GoogleTest shows them in a failure.
#include <gtest/gtest.h>

#include "FormSettings.h"

inline void PrintTo(const TFormSettings& s, std::ostream* os) {
  *os << "NP=" << s.NoProject << " HM=" << s.ShowHeapMemory << " HV=" << s.HeapVerify << " Splash=" << s.Splash
      << " ActiveItemIndex=" << s.ActiveItemIndex << " LastUseIDE=" << testing::PrintToString(s.LastUseIDE)
      << " BootSnd=" << testing::PrintToString(s.BootSnd) << " Actives=" << testing::PrintToString(s.Actives)
      << " Versions=" << testing::PrintToString(s.Versions);
}
