// A move to a monitor of another density: the time from WM_DPICHANGED to the main window laid
// out and painted at the new density, there and back, with 1,000 projects in its list. Wine
// never sends the message itself; this sends it as Windows does, with the window's new
// rectangle.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Application.h"
#include "FormSettings.h"
#include "Main.h"
#include "PathParts.h"
#include "TextFileSystem.h"

namespace {
constexpr int Projects = 1000;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Until every window of the thread has nothing left to paint.
void PaintAll() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  GdiFlush();
}

RECT Scaled(const RECT& r, int to, int from) {
  return {r.left, r.top, r.left + MulDiv(r.right - r.left, to, from), r.top + MulDiv(r.bottom - r.top, to, from)};
}
} // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  TWin32TextFileSystem files;
  TFormSettings state;
  for (int i = 0; i < Projects; ++i)
    state.Actives.push_back(L"C:\\Work\\Project " + std::to_wstring(i) + L"\\Project" + std::to_wstring(i) + L".dpr");
  {
    TMemIniFileEx ini(Application().ExeName(), files);
    state.Save(ini);
  }
  Application().Initialize();
  Application().CreateForm(Quorvane);
  Quorvane->Show();
  PaintAll();
  const int here = Quorvane->PixelsPerInch(), there = here == 96 ? 144 : 96;
  RECT home{};
  GetWindowRect(Quorvane->Handle(), &home);
  std::vector<double> away, back;
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  for (int r = 0; r < rounds; ++r)
    for (const auto& [ppi, from, times] : {std::tuple{there, here, &away}, std::tuple{here, there, &back}}) {
      const RECT to = Scaled(home, ppi, here);
      LARGE_INTEGER t0, t1;
      QueryPerformanceCounter(&t0);
      SendMessageW(Quorvane->Handle(), WM_DPICHANGED, MAKEWPARAM(ppi, ppi), LPARAM(&to));
      RedrawWindow(Quorvane->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      PaintAll();
      QueryPerformanceCounter(&t1);
      if (Quorvane->PixelsPerInch() != ppi) {
        std::printf("the window did not take %d pixels per inch\n", ppi);
        return 1;
      }
      times->push_back(double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart));
    }
  std::printf("WM_DPICHANGED to the main window painted (%d projects), median of %d: %d -> %d dpi %.1f ms, "
              "%d -> %d dpi %.1f ms\n",
              Projects, rounds, here, there, Median(away), there, here, Median(back));
  Application().DestroyForms();
  DeleteFileW(ChangeFileExt(Application().ExeName(), L".ini").c_str());
  return 0;
}
