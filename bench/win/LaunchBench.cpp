// The launch as the user waits through it, Quorvane.exe with the stand-in IDE: from the press
// of Boot to the IDE's process existing (its creation time), and from the IDE's window turning
// visible to the launcher's process having ended (its exit time); over several runs, without
// a splash and with a built-in one, beside a bare CreateProcessW of the same program. The stand-in shows its window
// after a delay that varies from run to run, so that it falls at every point of the launcher's one-second poll.
//   LaunchBench [runs]   (default 8 per splash choice)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::wstring WindowsPath(const char* unixPath) {
  std::wstring p = L"Z:";
  for (const char* c = unixPath; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

double Millis(const FILETIME& from, const FILETIME& to) {
  const auto ticks = [](const FILETIME& t) { return (LONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return double(ticks(to) - ticks(from)) / 10000.0;
}

FILETIME Now() {
  FILETIME t;
  GetSystemTimeAsFileTime(&t);
  return t;
}

HWND ChildByText(HWND parent, const wchar_t* text) {
  std::pair<const wchar_t*, HWND> find{text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) CALLBACK -> BOOL {
        auto* f = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(p);
        wchar_t buf[128] = {};
        GetWindowTextW(w, buf, 128);
        if (wcscmp(buf, f->first) != 0) return TRUE;
        f->second = w;
        return FALSE;
      },
      LPARAM(&find));
  return find.second;
}

template <class P> bool WaitFor(P pred, DWORD timeoutMs) {
  for (DWORD start = GetTickCount();; Sleep(1)) {
    if (pred()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
  }
}

struct TRun {
  double toProcess = -1, toEnd = -1;
};

class TBench {
public:
  TBench() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"Quorvane launch bench\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    CreateDirectoryW((dir_ + L"Delphi 7").c_str(), nullptr);
    exe_ = dir_ + L"Quorvane.exe";
    ide_ = dir_ + L"Delphi 7\\delphi32.exe";
    ok_ = CopyFileW(WindowsPath(QV_QUORVANE_EXE).c_str(), exe_.c_str(), FALSE) &&
          CopyFileW(WindowsPath(QV_STANDIN_EXE).c_str(), ide_.c_str(), FALSE) &&
          RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\Delphi7", L"App", REG_SZ, ide_.c_str(),
                          DWORD((ide_.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  ~TBench() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Borland\\Delphi\\Delphi7");
    for (const wchar_t* f : {L"Quorvane.exe", L"Quorvane.ini", L"Delphi 7\\delphi32.exe"})
      DeleteFileW((dir_ + f).c_str());
    RemoveDirectoryW((dir_ + L"Delphi 7").c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  bool Ready() const { return ok_; }

  // One launch with the stand-in's window showing after ideDelay ms.
  TRun Launch(const wchar_t* splashCaption, DWORD ideDelay) {
    TRun run;
    SetEnvironmentVariableW(L"QV_IDE_DELAY", std::to_wstring(ideDelay).c_str());
    SetEnvironmentVariableW(L"QV_IDE_LIFETIME", L"30000");
    DeleteFileW((dir_ + L"Quorvane.ini").c_str());
    std::wstring cmd = L"\"" + exe_ + L"\" Delphi7";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir_.c_str(), &si, &pi)) return run;
    HWND main = nullptr;
    DWORD_PTR ignored;
    WaitFor(
        [&] {
          main = FindWindowW(L"TQuorvane", nullptr);
          return main && IsWindowVisible(main) && SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &ignored);
        },
        20000);
    const HWND boot = main ? ChildByText(main, L"起動(&E)") : nullptr;
    if (boot && splashCaption) {
      SendMessageTimeoutW(ChildByText(main, splashCaption), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
    }
    HWND ide = nullptr;
    HANDLE ideProcess = nullptr;
    if (boot) {
      const FILETIME pressed = Now();
      PostMessageW(boot, BM_CLICK, 0, 0);
      if (WaitFor([&] { return (ide = FindWindowW(L"TAppBuilder", nullptr)) != nullptr; }, 20000)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(ide, &pid);
        ideProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
        FILETIME created, exited, kernel, user;
        if (ideProcess && GetProcessTimes(ideProcess, &created, &exited, &kernel, &user))
          run.toProcess = Millis(pressed, created);
      }
    }
    FILETIME shown{};
    if (ide && WaitFor([&] { return IsWindowVisible(ide) != FALSE; }, 20000)) shown = Now();
    if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0 && ide) {
      FILETIME created, exited, kernel, user;
      GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user);
      run.toEnd = Millis(shown, exited);
    } else {
      TerminateProcess(pi.hProcess, 1);
    }
    if (ide) PostMessageW(ide, WM_CLOSE, 0, 0);
    if (ideProcess) {
      if (WaitForSingleObject(ideProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(ideProcess, 1);
      CloseHandle(ideProcess);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
  }

  // What Wine's process creation alone takes: CreateProcessW of the stand-in to its existence.
  double BareCreate() {
    std::wstring cmd = L"\"" + ide_ + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    SetEnvironmentVariableW(L"QV_IDE_LIFETIME", L"1");
    const FILETIME before = Now();
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    FILETIME created, exited, kernel, user;
    GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return Millis(before, created);
  }

private:
  std::wstring dir_, exe_, ide_;
  bool ok_ = false;
};

void Print(const char* what, std::vector<double> v, double target) {
  std::sort(v.begin(), v.end());
  std::printf("  %-34s median %7.1f ms   min %7.1f   max %7.1f   (target < %.0f ms)\n", what, v[v.size() / 2],
              v.front(), v.back(), target);
}
} // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 8;
  if (runs < 1) {
    std::fprintf(stderr, "usage: LaunchBench [runs]\n");
    return 2;
  }
  TBench bench;
  if (!bench.Ready()) {
    std::printf("could not set up the launcher and the stand-in IDE\n");
    return 1;
  }
  bench.Launch(nullptr, 200); // warm the file cache and the Wine server once
  const struct {
    const char* name;
    const wchar_t* caption;
  } choices[] = {{"no splash of ours", nullptr}, {"built-in splash 1", L"Milvasuモデル1"}};
  std::printf("launch of the stand-in IDE from Quorvane.exe, %d runs each\n", runs);
  std::vector<double> bare;
  for (int i = 0; i < runs; ++i) bare.push_back(bench.BareCreate());
  std::printf(" for comparison\n");
  Print("bare CreateProcessW -> exists", bare, 50);
  for (const auto& choice : choices) {
    std::vector<double> toProcess, toEnd;
    for (int i = 0; i < runs; ++i) {
      // Delays spread over more than one poll interval.
      const TRun r = bench.Launch(choice.caption, DWORD(300 + (i * 1370) / runs));
      if (r.toProcess < 0 || r.toEnd < 0) {
        std::printf("a launch did not complete\n");
        return 1;
      }
      toProcess.push_back(r.toProcess);
      toEnd.push_back(r.toEnd);
    }
    std::printf(" %s\n", choice.name);
    Print("Boot pressed -> IDE process exists", toProcess, 50);
    Print("IDE window shown -> launcher ended", toEnd, 1100);
  }
  return 0;
}
