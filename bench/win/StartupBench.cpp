// Start-up of Quorvane.exe against the same window written as plain Win32 calls (FlatWindow,
// the yardstick) and a bare program that shows one empty window, all built the same way: the
// time from creating the process to its main window being visible and painted, and the peak
// working set, over several runs whose order turns each round; and the libraries Quorvane has
// loaded by the time its window shows that the plain window has not, and the other way round.
// The same against the plain window for the two starts that find no settings file beside the
// program: the very first start (no file anywhere yet), and a start whose file is in the
// application data folder (as for a copy in a folder it may not write).
// Then Quorvane.exe with 10,000 projects in its settings file, half of whose files are
// missing, against the same list with every file there: testing the files must not hold the
// window back. A second argument names another build of Quorvane.exe (a tree before a
// change), measured in the same alternation; a third, "start-up-only", stops before the
// projects.
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FormSettings.h"
#include "ProcessModules.h"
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
  std::vector<std::wstring> Modules; // lower case file names, sorted
};

// The names in a that b lacks, on one line.
std::string Missing(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b) {
  std::vector<std::wstring> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
  std::string line;
  for (const auto& n : only) {
    if (!line.empty()) line += ' ';
    for (wchar_t c : n) line += char(c);
  }
  return line.empty() ? "(none)" : line;
}

TRun Measure(const std::wstring& exe, const wchar_t* windowClass, bool modules = false) {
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
  if (modules) run.Modules = LoadedModules(pi.hProcess);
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

// The quartiles of the times and of the memory, to tell the noise of a shared machine.
std::string MiddleHalf(std::vector<double> ms, std::vector<double> kib) {
  std::sort(ms.begin(), ms.end());
  std::sort(kib.begin(), kib.end());
  char text[96];
  std::snprintf(text, sizeof text, "   middle half %.0f-%.0f ms, %.0f-%.0f KiB", ms[ms.size() / 4],
                ms[ms.size() * 3 / 4], kib[kib.size() / 4], kib[kib.size() * 3 / 4]);
  return text;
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

// The application data folder's file for the program at exe, as the shell names the folder.
std::wstring AppDataIni(const std::wstring& exe) {
  wchar_t folder[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
  return std::wstring(folder) + L"\\Quorvane\\" + exe.substr(exe.rfind(L'\\') + 1, exe.size() - exe.rfind(L'\\') - 5) +
         L".ini";
}

struct TAlternated {
  const std::wstring* Exe;
  const wchar_t* WindowClass;
  std::vector<double> Millis, KiB;
};

// Rounds of the given programs in turn, each place in the round taken by each in turn, with
// prepare(program) before every run; false when one did not start.
template <class Prepare> bool Alternate(std::vector<TAlternated>& programs, int rounds, Prepare prepare) {
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < programs.size(); ++k) {
      TAlternated& p = programs[(size_t(r) + k) % programs.size()];
      prepare(p);
      const TRun run = Measure(*p.Exe, p.WindowClass);
      if (run.Millis < 0) return false;
      p.Millis.push_back(run.Millis);
      p.KiB.push_back(double(run.PeakBytes) / 1024.0);
    }
  }
  return true;
}

// One start of Quorvane (and of the other build) without a settings file beside it, against
// the plain window: prepare puts the files in place for the program about to run.
template <class Prepare>
bool CompareStart(const char* title, const std::wstring& quorvane, const std::wstring& flat,
                  const std::wstring& before, int rounds, Prepare prepare) {
  std::vector<TAlternated> programs{{&quorvane, L"TQuorvane", {}, {}}, {&flat, L"TFlatWindow", {}, {}}};
  if (!before.empty()) programs.push_back({&before, L"TQuorvane", {}, {}});
  // Once each first, as the other starts are warmed.
  for (auto& p : programs) {
    prepare(p);
    Measure(*p.Exe, p.WindowClass);
  }
  if (!Alternate(programs, rounds, prepare)) {
    std::printf("a program did not start\n");
    return false;
  }
  const auto& q = programs[0];
  const double fMs = Median(programs[1].Millis), fKiB = Median(programs[1].KiB);
  std::printf("%s, median of %d alternating runs\n", title, rounds);
  std::printf("  Quorvane.exe      %8.1f ms   peak working set %8.0f KiB%s\n", Median(q.Millis), Median(q.KiB),
              MiddleHalf(q.Millis, q.KiB).c_str());
  if (!before.empty())
    std::printf("  the other build   %8.1f ms   peak working set %8.0f KiB%s\n", Median(programs[2].Millis),
                Median(programs[2].KiB), MiddleHalf(programs[2].Millis, programs[2].KiB).c_str());
  std::printf("  flat window       %8.1f ms   peak working set %8.0f KiB%s\n", fMs, fKiB,
              MiddleHalf(programs[1].Millis, programs[1].KiB).c_str());
  const double tFlat = Median(q.Millis) / fMs, mFlat = Median(q.KiB) / fKiB;
  std::printf("  ratio to flat     %8.2f      (target <= 1.05)  %8.2f (target <= 1.05)   %s\n", tFlat, mFlat,
              tFlat <= 1.05 && mFlat <= 1.05 ? "both met"
              : tFlat <= 1.05               ? "memory NOT met"
              : mFlat <= 1.05               ? "time NOT met"
                                            : "NEITHER met");
  if (!before.empty())
    std::printf("  other to flat     %8.2f                        %8.2f\n", Median(programs[2].Millis) / fMs,
                Median(programs[2].KiB) / fKiB);
  prepare(programs[0]);
  const TRun qFirst = Measure(quorvane, L"TQuorvane", true);
  prepare(programs[1]);
  const TRun fFirst = Measure(flat, L"TFlatWindow", true);
  std::printf("  libraries loaded when the window shows: Quorvane.exe only %s\n",
              Missing(qFirst.Modules, fFirst.Modules).c_str());
  return true;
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
  const std::wstring quorvane = WindowsPath(QV_QUORVANE_EXE), bare = WindowsPath(QV_BARE_EXE),
                     flat = WindowsPath(QV_FLAT_EXE);
  // An empty second argument names no other build, so that a third can follow.
  const std::wstring before = argc > 2 && *argv[2] ? WindowsPath(argv[2]) : std::wstring();
  // Once each to warm the file cache and the Wine server (and to leave Quorvane's settings
  // file beside it, as every start but the first finds it).
  Measure(quorvane, L"TQuorvane");
  Measure(flat, L"TFlatWindow");
  Measure(bare, L"TBareWindow");
  if (!before.empty()) Measure(before, L"TQuorvane");
  struct TProgram {
    const std::wstring* Exe;
    const wchar_t* WindowClass;
    std::vector<double> Millis, KiB;
  };
  std::vector<TProgram> programs{{&quorvane, L"TQuorvane", {}, {}}, {&flat, L"TFlatWindow", {}, {}},
                                 {&bare, L"TBareWindow", {}, {}}};
  if (!before.empty()) programs.push_back({&before, L"TQuorvane", {}, {}});
  for (int r = 0; r < rounds; ++r) {
    // Each program takes each place in the round in turn: the first run of a round comes after
    // another program's close, the last one before a pause.
    for (size_t k = 0; k < programs.size(); ++k) {
      TProgram& p = programs[(size_t(r) + k) % programs.size()];
      const TRun run = Measure(*p.Exe, p.WindowClass);
      if (run.Millis < 0) {
        std::printf("a program did not start\n");
        return 1;
      }
      p.Millis.push_back(run.Millis);
      p.KiB.push_back(double(run.PeakBytes) / 1024.0);
    }
  }
  const auto& q = programs[0].Millis;
  const auto& qMem = programs[0].KiB;
  const double fMs = Median(programs[1].Millis), fKiB = Median(programs[1].KiB);
  const double bMs = Median(programs[2].Millis), bKiB = Median(programs[2].KiB);
  std::printf("start-up to a visible, painted main window, median of %d alternating runs\n", rounds);
  std::printf("  Quorvane.exe      %8.1f ms   peak working set %8.0f KiB%s\n", Median(q), Median(qMem),
              MiddleHalf(q, qMem).c_str());
  if (!before.empty())
    std::printf("  the other build   %8.1f ms   peak working set %8.0f KiB%s\n", Median(programs[3].Millis),
                Median(programs[3].KiB), MiddleHalf(programs[3].Millis, programs[3].KiB).c_str());
  std::printf("  flat window       %8.1f ms   peak working set %8.0f KiB%s\n", fMs, fKiB,
              MiddleHalf(programs[1].Millis, programs[1].KiB).c_str());
  std::printf("  bare window       %8.1f ms   peak working set %8.0f KiB%s\n", bMs, bKiB,
              MiddleHalf(programs[2].Millis, programs[2].KiB).c_str());
  const double tFlat = Median(q) / fMs, mFlat = Median(qMem) / fKiB;
  std::printf("  ratio to flat     %8.2f      (target <= 1.05)  %8.2f (target <= 1.05)   %s\n", tFlat, mFlat,
              tFlat <= 1.05 && mFlat <= 1.05 ? "both met"
              : tFlat <= 1.05               ? "memory NOT met"
              : mFlat <= 1.05               ? "time NOT met"
                                            : "NEITHER met");
  std::printf("  ratio to bare     %8.2f      (target <= 2.0)   %8.2f (target <= 1.45)\n", Median(q) / bMs,
              Median(qMem) / bKiB);
  if (!before.empty()) {
    std::printf("  ratio to other    %8.2f      (target <= 1.05)  %8.2f (target <= 1.05)\n",
                Median(q) / Median(programs[3].Millis), Median(qMem) / Median(programs[3].KiB));
    std::printf("  other to flat     %8.2f                        %8.2f\n", Median(programs[3].Millis) / fMs,
                Median(programs[3].KiB) / fKiB);
  }
  const TRun qFirst = Measure(quorvane, L"TQuorvane", true), fFirst = Measure(flat, L"TFlatWindow", true);
  std::printf("libraries loaded when the window shows\n");
  std::printf("  Quorvane.exe only %s\n", Missing(qFirst.Modules, fFirst.Modules).c_str());
  std::printf("  flat window only  %s\n", Missing(fFirst.Modules, qFirst.Modules).c_str());

  // The first start and the start from the application data folder. Each program's file
  // beside it is put aside for them and put back after; the file in the application data
  // folder is the one Quorvane wrote beside itself.
  {
    const auto besideIni = [](const std::wstring& exe) { return exe.substr(0, exe.size() - 4) + L".ini"; };
    const std::wstring kept = besideIni(quorvane) + L".kept", appDataIni = AppDataIni(quorvane);
    if (appDataIni.empty() || !MoveFileExW(besideIni(quorvane).c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      std::printf("no settings file to move aside, or no application data folder\n");
      return 1;
    }
    const std::wstring appDataFolder = appDataIni.substr(0, appDataIni.rfind(L'\\'));
    const auto noFileBeside = [&](const TAlternated& p) {
      if (p.Exe != &flat) DeleteFileW(besideIni(*p.Exe).c_str());
    };
    bool ok = CompareStart("first start (no settings file beside the program nor in application data)", quorvane,
                           flat, before, rounds, [&](const TAlternated& p) {
                             noFileBeside(p);
                             DeleteFileW(appDataIni.c_str());
                           });
    CreateDirectoryW(appDataFolder.c_str(), nullptr);
    ok = ok && CopyFileW(kept.c_str(), appDataIni.c_str(), FALSE) &&
         CompareStart("start from the application data folder (its file there, none beside the program)", quorvane,
                      flat, before, rounds, noFileBeside);
    DeleteFileW(appDataIni.c_str());
    RemoveDirectoryW(appDataFolder.c_str());
    if (!before.empty()) DeleteFileW(besideIni(before).c_str());
    MoveFileExW(kept.c_str(), besideIni(quorvane).c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) return 1;
  }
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
    TRun a, c, o;
    o.Millis = 0;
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
