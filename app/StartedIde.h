#pragma once
// An IDE a direct start started before the window was made: Boot waits for it instead of
// starting one.
#include <windows.h>

#include <string>

struct TStartedIde {
  std::wstring Program, Parameters;
  PROCESS_INFORMATION Info{};
  TStartedIde() = default;
  ~TStartedIde() {
    if (Info.hThread) CloseHandle(Info.hThread);
    if (Info.hProcess) CloseHandle(Info.hProcess);
  }
  TStartedIde(const TStartedIde&) = delete;
  TStartedIde& operator=(const TStartedIde&) = delete;
};
