// Loading a version's history of 10,000 closed projects into the history list, against a
// bare loop that enumerates and reads the same values with the registry functions.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Main.h"

namespace {
const wchar_t* const Version = L"BenchVersion";
const wchar_t* const History = L"Software\\Borland\\Delphi\\BenchVersion\\Closed Projects";
constexpr int Values = 10000;

double Millis(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart);
}

void Fill() {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\BenchVersion");
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, History, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  for (int i = 0; i < Values; ++i) {
    std::wstring name = L"File_" + std::to_wstring(i);
    std::wstring data = L"0,'C:\\Work\\Project " + std::to_wstring(i) + L"\\Project" + std::to_wstring(i) + L".dpr',1";
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
}

// What any program must do at least: open the key, enumerate the values and read each one.
size_t BareLoop() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, History, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  wchar_t name[256];
  BYTE data[2048];
  size_t total = 0;
  for (DWORD i = 0;; ++i) {
    DWORD nameLen = 256, size = sizeof data, type;
    if (RegEnumValueW(key, i, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    total += size;
  }
  RegCloseKey(key);
  return total;
}
} // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  Fill();
  Application().Initialize();
  Application().CreateForm(Quorvane);
  std::vector<double> ours, bare;
  // One round first to warm the registry and the list, then the measured ones.
  for (int r = -1; r < rounds; ++r) {
    LARGE_INTEGER t0, t1, t2;
    QueryPerformanceCounter(&t0);
    Quorvane->HistoryProjects->Clear();
    LoadClosedProjects(Version);
    QueryPerformanceCounter(&t1);
    volatile size_t sink = BareLoop();
    (void)sink;
    QueryPerformanceCounter(&t2);
    if (r < 0) continue;
    ours.push_back(Millis(t0, t1));
    bare.push_back(Millis(t1, t2));
  }
  if (Quorvane->HistoryProjects->Count() != Values) {
    std::printf("loaded %d entries, expected %d\n", Quorvane->HistoryProjects->Count(), Values);
    return 1;
  }
  std::sort(ours.begin(), ours.end());
  std::sort(bare.begin(), bare.end());
  const double o = ours[ours.size() / 2], b = bare[bare.size() / 2];
  std::printf("history of %d values, median of %d rounds\n", Values, rounds);
  std::printf("  LoadClosedProjects into the list   %8.2f ms\n", o);
  std::printf("  bare enumerate-and-read loop       %8.2f ms\n", b);
  std::printf("  ratio                              %8.2f   (target <= 1.5)\n", o / b);
  Application().DestroyForms();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\BenchVersion");
  return 0;
}
