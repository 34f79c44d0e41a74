// Removing the projects whose files are gone, once their files have been tested: 25,000 of
// 50,000 entries out of the list in one go, against loading the 50,000 as the window is created.
// The removal must not take longer than the load.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Application.h"
#include "FormSettings.h"
#include "Main.h"
#include "PathParts.h"
#include "ProjectMarks.h"
#include "TextFileSystem.h"

namespace {
constexpr int Projects = 50000;

double Millis(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}
} // namespace

int main() {
  const std::wstring exe = Application().ExeName();
  TWin32TextFileSystem files;
  TFormSettings state;
  std::vector<std::wstring> gone;
  // A folder that does not exist: the files' tests, which run meanwhile, answer at once.
  for (int i = 0; i < Projects; ++i) {
    state.Actives.push_back(L"C:\\qv bench nowhere\\Project " + std::to_wstring(i) + L"\\Project.dpr");
    if (i % 2) gone.push_back(state.Actives.back());
  }
  state.ActiveItemIndex = Projects / 2;
  {
    TMemIniFileEx ini(exe, files);
    state.Save(ini);
  }
  Application().Initialize();
  const LARGE_INTEGER t0 = Now();
  Application().CreateForm(Quorvane);
  Quorvane->Show();
  UpdateWindow(Quorvane->Handle());
  const LARGE_INTEGER t1 = Now();
  const int before = Quorvane->ActiveProjects->Count();
  const LARGE_INTEGER t2 = Now();
  Quorvane->ProjectMarks().Remove(gone);
  UpdateWindow(Quorvane->ActiveProjects->Handle());
  const LARGE_INTEGER t3 = Now();
  const int after = Quorvane->ActiveProjects->Count();
  DeleteFileW(ChangeFileExt(exe, L".ini").c_str());
  if (before != Projects + 1 || after != Projects + 1 - int(gone.size())) {
    std::printf("the list held %d entries, then %d; expected %d, then %d\n", before, after, Projects + 1,
                Projects + 1 - int(gone.size()));
    return 1;
  }
  const double load = Millis(t0, t1), removal = Millis(t2, t3);
  std::printf("%d projects, %zu of them removed, one run\n", Projects, gone.size());
  std::printf("  window created and painted with the list  %8.1f ms\n", load);
  std::printf("  removal, list painted again               %8.1f ms\n", removal);
  std::printf("  ratio                                     %8.2f      (target <= 1.0)\n", removal / load);
  return 0;
}
