// A start and a close with 10,000 projects in the settings file: the window's create handler
// to the filled list and its destroy handler to the saved file, against loading and saving the
// same file with the settings classes alone.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "FormSettings.h"
#include "Main.h"
#include "PathParts.h"
#include "TextFileSystem.h"

namespace {
constexpr int Projects = 10000;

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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::wstring exe = Application().ExeName();
  TWin32TextFileSystem files;
  TFormSettings state;
  for (int i = 0; i < Projects; ++i)
    state.Actives.push_back(L"C:\\Work\\Project " + std::to_wstring(i) + L"\\Project" + std::to_wstring(i) + L".dpr");
  state.ActiveItemIndex = Projects / 2;
  {
    TMemIniFileEx ini(exe, files);
    state.Save(ini);
  }
  Application().Initialize();
  Application().CreateForm(Quorvane);
  std::vector<double> create, destroy, load, save;
  // One round first to warm the file cache and the list, then the measured ones.
  for (int r = -1; r < rounds; ++r) {
    Quorvane->ActiveProjects->SetItems({L"通常起動"});
    const LARGE_INTEGER t0 = Now();
    Quorvane->FormCreate(Quorvane);
    const LARGE_INTEGER t1 = Now();
    Quorvane->FormDestroy(Quorvane);
    const LARGE_INTEGER t2 = Now();
    TFormSettings s;
    {
      TMemIniFileEx ini(exe, files);
      s.Load(ini);
    }
    const LARGE_INTEGER t3 = Now();
    {
      TMemIniFileEx ini(exe, files);
      s.Save(ini);
    }
    const LARGE_INTEGER t4 = Now();
    if (Quorvane->ActiveProjects->Count() != Projects + 1 || s.Actives.size() != size_t(Projects + 1)) {
      std::printf("the list holds %d entries, expected %d\n", Quorvane->ActiveProjects->Count(), Projects + 1);
      return 1;
    }
    if (r < 0) continue;
    create.push_back(Millis(t0, t1));
    destroy.push_back(Millis(t1, t2));
    load.push_back(Millis(t2, t3));
    save.push_back(Millis(t3, t4));
  }
  const double c = Median(create), d = Median(destroy), l = Median(load), s = Median(save);
  std::printf("settings file with %d projects, median of %d rounds\n", Projects, rounds);
  std::printf("  FormCreate to the filled window    %8.2f ms   settings classes load %8.2f ms\n", c, l);
  std::printf("  FormDestroy to the saved file      %8.2f ms   settings classes save %8.2f ms\n", d, s);
  std::printf("  ratio, start and close together    %8.2f   (target <= 1.5)\n", (c + d) / (l + s));
  Application().DestroyForms();
  DeleteFileW(ChangeFileExt(exe, L".ini").c_str());
  return 0;
}
