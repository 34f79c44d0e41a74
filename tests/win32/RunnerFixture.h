#pragma once
// Shared by the runner's tests: a copy of the Sleeper test program in a folder whose path has
// spaces and Japanese in it, and the lines it logs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestFiles.h"

class RunnerFixture : public testing::Test {
protected:
  std::wstring dir;     // with a trailing delimiter
  std::wstring sleeper; // the program's copy inside dir
  std::wstring log;

  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir = std::wstring(temp) + L"runner テスト " + std::to_wstring(GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    sleeper = dir + L"Sleeper Copy.exe";
    ASSERT_TRUE(CopyFileW(Beside(L"Sleeper.exe").c_str(), sleeper.c_str(), FALSE)) << GetLastError();
    log = dir + L"sleeper.log";
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"QV_SLEEPER_LOG", log.c_str());
    SetLifetime(0);
    SetEnvironmentVariableW(L"QV_SLEEPER_PUMP", nullptr);
  }

  void TearDown() override {
    DeleteFileW(log.c_str());
    // A program that has just logged its end may still hold its file for a moment.
    for (int i = 0; i < 40 && !DeleteFileW(sleeper.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND; ++i) Sleep(50);
    RemoveDirectoryW(dir.c_str());
  }

  static std::wstring Beside(const std::wstring& name) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
  }

  static void SetLifetime(DWORD millis) {
    SetEnvironmentVariableW(L"QV_SLEEPER_LIFETIME", std::to_wstring(millis).c_str());
  }

  std::wstring Quoted() const { return L"\"" + sleeper + L"\""; }

  std::vector<std::wstring> LogLines() const { return Utf8Lines(log); }

  // The show command the program was given, -1 when it was told none.
  int LoggedShow() const {
    const auto lines = LogLines();
    unsigned long flags = 0;
    unsigned show = 0;
    if (lines.size() < 2 || swscanf(lines[1].c_str(), L"flags=%lx show=%u", &flags, &show) != 2) return -2;
    return (flags & STARTF_USESHOWWINDOW) ? int(show) : -1;
  }

  bool Ended() const {
    const auto lines = LogLines();
    return !lines.empty() && lines.back() == L"end";
  }

  // For the tests that leave the program running: it has to end before the folder goes.
  bool WaitForEnd(DWORD millis = 15000) const {
    for (DWORD waited = 0; waited < millis; waited += 50) {
      if (Ended()) return true;
      Sleep(50);
    }
    return Ended();
  }
};
