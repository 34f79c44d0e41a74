#include "stdFiles.h"

#include <shellapi.h>

#include <utility>

#include "MessagePump.h"
#include "ScopedWin.h"

namespace {
std::wstring CommandLineOf(const std::wstring& program, const std::wstring& parameters) {
  std::wstring line = L"\"" + program + L"\"";
  if (!parameters.empty()) line += L" " + parameters;
  return line;
}

void PollUntilEndOrStop(const std::wstring& commandLine, const PROCESS_INFORMATION& info, TPollCallback callback) {
  const DWORD start = GetTickCount();
  bool stop = false;
  for (;;) {
    // A failed wait counts as a process that still runs.
    const bool ended = WaitForSingleObject(info.hProcess, 1000) == WAIT_OBJECT_0;
    // DWORD arithmetic: a wrap of the tick counter between the readings does no harm.
    if (callback) callback(commandLine, std::uint32_t(GetTickCount() - start), info, stop);
    if (stop) return;
    ProcessMessages();
    if (ended) return;
  }
}
} // namespace

bool SpawnProcess(const std::wstring& program, const std::wstring& parameters, int showCmd, PROCESS_INFORMATION& info) {
  // CreateProcessW may write into its command line.
  std::wstring buffer = CommandLineOf(program, parameters);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  // Our own start-up state would otherwise decide how the program's first window opens.
  startup.dwFlags |= STARTF_USESHOWWINDOW;
  startup.wShowWindow = WORD(showCmd);

  info = {};
  return CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                        &startup, &info) != 0;
}

void WaitForSpawned(const std::wstring& program, const std::wstring& parameters, PROCESS_INFORMATION& info,
                    TWaitMode mode, TPollCallback callback) {
  // Declared in this order so that the thread handle is closed first.
  const TScopedHandle process(std::exchange(info.hProcess, nullptr));
  const TScopedHandle thread(std::exchange(info.hThread, nullptr));
  const PROCESS_INFORMATION owned{process.get(), thread.get(), info.dwProcessId, info.dwThreadId};

  switch (mode) {
  case wmInputIdle:
    WaitForInputIdle(owned.hProcess, INFINITE);
    break;
  case wmExit:
    WaitForSingleObject(owned.hProcess, INFINITE);
    break;
  case wmPoll:
    PollUntilEndOrStop(CommandLineOf(program, parameters), owned, callback);
    break;
  default:
    break;
  }
}

bool SpawnAndWait(const std::wstring& program, const std::wstring& parameters, int showCmd, TWaitMode mode,
                  TPollCallback callback) {
  PROCESS_INFORMATION info{};
  if (!SpawnProcess(program, parameters, showCmd, info)) return false;
  WaitForSpawned(program, parameters, info, mode, callback);
  return true;
}

int ShellRun(const std::wstring& fileName, int showCmd, bool wait) {
  if (wait) return SpawnAndWait(fileName, L"", showCmd, wmExit) ? 1 : 0;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", fileName.c_str(), nullptr, nullptr, showCmd);
  // Not a real instance: the shell's success value or error code.
  return int(reinterpret_cast<INT_PTR>(result));
}
