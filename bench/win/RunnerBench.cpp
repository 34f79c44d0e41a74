// What SpawnAndWait adds to starting a program and waiting for its end: it and a bare
// CreateProcessW + WaitForSingleObject start the same program, turn about, in one run.
//   RunnerBench [iterations]   (default 300)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "stdFiles.h"

namespace {
std::wstring Beside(const std::wstring& name) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / frequency;
}

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Bare(const std::wstring& program) {
  std::wstring line = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}
} // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 300;
  if (iterations < 1) {
    std::fprintf(stderr, "usage: RunnerBench [iterations]\n");
    return 2;
  }
  const std::wstring program = Beside(L"ExitAtOnce.exe");
  // One round of each first, so that neither pays for loading the program into the cache.
  if (!Bare(program) || !SpawnAndWait(program, L"", SW_SHOW, wmExit)) {
    std::fprintf(stderr, "cannot start %ls\n", program.c_str());
    return 1;
  }
  std::vector<double> bare, runner;
  for (int i = 0; i < iterations; ++i) {
    // Alternating keeps a drift in the machine's load from favouring either side.
    double t = Now();
    Bare(program);
    bare.push_back((Now() - t) * 1000);
    t = Now();
    SpawnAndWait(program, L"", SW_SHOW, wmExit);
    runner.push_back((Now() - t) * 1000);
  }
  const double bareMean = Mean(bare), runnerMean = Mean(runner);
  const double bareMedian = Median(bare), runnerMedian = Median(runner);
  std::printf("%d iterations, ms                     %7s %9s\n", iterations, "mean", "median");
  std::printf("CreateProcessW + WaitForSingleObject %7.3f %9.3f\n", bareMean, bareMedian);
  std::printf("SpawnAndWait wmExit                  %7.3f %9.3f\n", runnerMean, runnerMedian);
  std::printf("ratio runner / bare                  %7.3f %9.3f   (target <= 1.1)\n", runnerMean / bareMean,
              runnerMedian / bareMedian);
  return 0;
}
