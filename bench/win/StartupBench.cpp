// Start-up of Quorvane.exe against a bare program that shows one empty window, built the same
// way: the time from creating the process to its main window being visible and painted, and
// the peak working set, over several alternating runs. Then Quorvane.exe with 10,000 projects
// in its settings file, half of whose files are missing, against the same list with every
// file there: testing the files must not hold the window back. A second argument names
// another build of Quorvane.exe (a tree before a change), measured in the same alternation.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FormSettings.h"
#include "TextFileSystem.h"

namespace {
constexpr int Projects = 10000;

std::wstring WindowsPath(const char* unixPath) {
  std::wstring p = L"Z:";
  for (const char* c = unixPath; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

struct TRun {
  double Millis = -1;
  size_t PeakBytes = 0;
};

TRun Measure(const std::wstring& exe, const wchar_t* windowClass) {
  TRun run;
  std::wstring cmd = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return run;
  HWND wnd = nullptr;
  for (int i = 0; i < 20000; ++i) {
    if (!wnd) wnd = FindWindowW(windowClass, nullptr);
    // Painted: visible, and nothing left in its update region once its queue is drained.
    DWORD_PTR ignored;
    if (wnd && IsWindowVisible(wnd) && SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &ignored) &&
        !GetUpdateRect(wnd, nullptr, FALSE))
      break;
    Sleep(0);
  }
  QueryPerformanceCounter(&t1);
  run.Millis = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart);
  Sleep(300); // let it settle before reading its memory
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) run.PeakBytes = pmc.PeakWorkingSetSize;
  if (wnd) PostMessageW(wnd, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::wstring ProjectPath(const std::wstring& folder, int i) {
  return folder + L"\\Project" + std::to_wstring(i) + L".dpr";
}

// Two folders with the same length of name: one with every project's file, one with every
// second one only.
void MakeProjectFiles(const std::wstring& all, const std::wstring& half) {
  for (const auto& folder : {all, half}) {
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < Projects; ++i) {
      if (folder == half && i % 2) continue;
      CloseHandle(CreateFileW(ProjectPath(folder, i).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
  }
}

void RemoveProjectFiles(const std::wstring& all, const std::wstring& half) {
  for (const auto& folder : {all, half}) {
    for (int i = 0; i < Projects; ++i) DeleteFileW(ProjectPath(folder, i).c_str());
    RemoveDirectoryW(folder.c_str());
  }
}

void WriteProjects(const std::wstring& ini, const std::wstring& folder) {
  TFormSettings s;
  for (int i = 0; i < Projects; ++i) s.Actives.push_back(ProjectPath(folder, i));
  TWin32TextFileSystem files;
  TMemIniFileEx file(ini, files);
  s.Save(file);
}
} // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  const std::wstring quorvane = WindowsPath(QV_QUORVANE_EXE), bare = WindowsPath(QV_BARE_EXE);
  const std::wstring before = argc > 2 ? WindowsPath(argv[2]) : std::wstring();
  Measure(quorvane, L"TQuorvane"); // warm the file cache and the Wine server once
  Measure(bare, L"TBareWindow");
  if (!before.empty()) Measure(before, L"TQuorvane");
  std::vector<double> q, b, p, qMem, bMem, pMem;
  for (int r = 0; r < rounds; ++r) {
    // The first run of a round comes after another program's close: the two builds take
    // that place in turn.
    const bool flip = !before.empty() && r % 2 == 1;
    TRun a, c, o{0, 0};
    if (flip) o = Measure(before, L"TQuorvane");
    else a = Measure(quorvane, L"TQuorvane");
    c = Measure(bare, L"TBareWindow");
    if (flip) a = Measure(quorvane, L"TQuorvane");
    else if (!before.empty()) o = Measure(before, L"TQuorvane");
    if (a.Millis < 0 || c.Millis < 0 || o.Millis < 0) {
      std::printf("a program did not start\n");
      return 1;
    }
    q.push_back(a.Millis);
    b.push_back(c.Millis);
    p.push_back(o.Millis);
    qMem.push_back(double(a.PeakBytes) / 1024.0);
    bMem.push_back(double(c.PeakBytes) / 1024.0);
    pMem.push_back(double(o.PeakBytes) / 1024.0);
  }
  std::printf("start-up to a visible, painted main window, median of %d alternating runs\n", rounds);
  std::printf("  Quorvane.exe      %8.1f ms   peak working set %8.0f KiB\n", Median(q), Median(qMem));
  if (!before.empty())
    std::printf("  the other build   %8.1f ms   peak working set %8.0f KiB\n", Median(p), Median(pMem));
  std::printf("  bare window       %8.1f ms   peak working set %8.0f KiB\n", Median(b), Median(bMem));
  std::printf("  ratio to bare     %8.2f      (target <= 2.0)   %8.2f (target <= 1.45)\n", Median(q) / Median(b),
              Median(qMem) / Median(bMem));
  if (!before.empty())
    std::printf("  ratio to other    %8.2f      (target <= 1.05)  %8.2f (target <= 1.05)\n", Median(q) / Median(p),
                Median(qMem) / Median(pMem));
  if (argc > 3 && std::string(argv[3]) == "start-up-only") return 0;

  // The settings file beside the program, written before each run and removed at the end.
  const std::wstring ini = quorvane.substr(0, quorvane.size() - 4) + L".ini";
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring all = std::wstring(temp) + L"qvbenchA", half = std::wstring(temp) + L"qvbenchB";
  MakeProjectFiles(all, half);
  const std::wstring beforeIni = before.empty() ? std::wstring() : before.substr(0, before.size() - 4) + L".ini";
  std::vector<double> present, missing, beforePresent;
  for (int r = 0; r < rounds; ++r) {
    const bool flip = !before.empty() && r % 2 == 1;
    TRun a, c, o{0, 0};
    const auto measureBefore = [&] {
      WriteProjects(beforeIni, all);
      o = Measure(before, L"TQuorvane");
    };
    if (flip) measureBefore();
    WriteProjects(ini, all);
    a = Measure(quorvane, L"TQuorvane");
    WriteProjects(ini, half);
    c = Measure(quorvane, L"TQuorvane");
    if (!flip && !before.empty()) measureBefore();
    if (a.Millis < 0 || c.Millis < 0 || o.Millis < 0) {
      std::printf("Quorvane.exe did not start\n");
      return 1;
    }
    present.push_back(a.Millis);
    missing.push_back(c.Millis);
    beforePresent.push_back(o.Millis);
  }
  DeleteFileW(ini.c_str());
  if (!before.empty()) DeleteFileW(beforeIni.c_str());
  RemoveProjectFiles(all, half);
  std::printf("start-up with %d projects in the settings file, median of %d alternating runs\n", Projects, rounds);
  std::printf("  every file there  %8.1f ms\n", Median(present));
  std::printf("  half missing      %8.1f ms\n", Median(missing));
  std::printf("  ratio             %8.2f      (target <= 1.1)\n", Median(missing) / Median(present));
  if (!before.empty())
    std::printf("  the other build, every file there %8.1f ms   ratio %5.2f (target <= 1.05)\n", Median(beforePresent),
                Median(present) / Median(beforePresent));
  return 0;
}
