#include "stdFiles.h"

#include <shellapi.h>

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

bool SpawnAndWait(const std::wstring& program, const std::wstring& parameters, int showCmd, TWaitMode mode,
                  TPollCallback callback) {
  const std::wstring commandLine = CommandLineOf(program, parameters);
  // CreateProcessW may write into its command line; the callback gets the line untouched.
  std::wstring buffer = commandLine;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  // Our own start-up state would otherwise decide how the program's first window opens.
  startup.dwFlags |= STARTF_USESHOWWINDOW;
  startup.wShowWindow = WORD(showCmd);

  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                      &startup, &info))
    return false;
  // Declared in this order so that the thread handle is closed first.
  const TScopedHandle process(info.hProcess);
  const TScopedHandle thread(info.hThread);

  switch (mode) {
  case wmInputIdle:
    WaitForInputIdle(info.hProcess, INFINITE);
    break;
  case wmExit:
    WaitForSingleObject(info.hProcess, INFINITE);
    break;
  case wmPoll:
    PollUntilEndOrStop(commandLine, info, callback);
    break;
  default:
    break;
  }
  return true;
}

int ShellRun(const std::wstring& fileName, int showCmd, bool wait) {
  if (wait) return SpawnAndWait(fileName, L"", showCmd, wmExit) ? 1 : 0;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", fileName.c_str(), nullptr, nullptr, showCmd);
  // Not a real instance: the shell's success value or error code.
  return int(reinterpret_cast<INT_PTR>(result));
}
