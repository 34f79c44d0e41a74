#pragma once
// Starting other programs: create a process and wait for it, or hand a file to the shell.
#include <windows.h>

#include <cstdint>
#include <string>

// How SpawnAndWait waits once the process exists. Any other value waits as wmNone.
enum TWaitMode : std::uint8_t {
  wmNone = 0,      // not at all
  wmInputIdle = 1, // until the program waits for input (WaitForInputIdle), no time limit
  wmExit = 2,      // until the program ends, no time limit
  wmPoll = 3,      // in cycles of at most 1000 ms with a callback, pumping messages between them
};

// Called once a cycle in wmPoll with the command line the process was created with, the
// milliseconds since its creation, its process information (the runner owns the handles)
// and the stop flag, which the callback sets to end the wait after this cycle. A plain
// function: what it needs beyond its arguments it reaches through globals.
using TPollCallback = void (*)(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info,
                               bool& stop);

// Starts "program" followed by the parameters (when there are any) with the given show
// command, waits as mode says and returns whether the process was created; when it was not,
// GetLastError tells why. The process is never ended by the runner; a wait that stops early
// leaves it running.
bool SpawnAndWait(const std::wstring& program, const std::wstring& parameters, int showCmd, TWaitMode mode,
                  TPollCallback callback = nullptr);

// The two halves of SpawnAndWait, for a caller that has work to do between them: creates the
// process (the caller then owns info's handles), and waits for it as mode says, closing them.
bool SpawnProcess(const std::wstring& program, const std::wstring& parameters, int showCmd, PROCESS_INFORMATION& info);
void WaitForSpawned(const std::wstring& program, const std::wstring& parameters, PROCESS_INFORMATION& info,
                    TWaitMode mode, TPollCallback callback = nullptr);

// wait false: the shell's "open" on fileName; its result (> 32 on success, else its error).
// wait true: runs fileName as a program until it ends; 1 when it could be started, else 0.
int ShellRun(const std::wstring& fileName, int showCmd, bool wait);
