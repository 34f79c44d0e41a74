#pragma once
// What the settings tests, the bench and the fuzz target share: the example file and state,
// and the two handlers' use of the file (a fresh instance each, as the window makes one).
#include <string>

#include "FormSettings.h"

// "通常起動" in code page 932, as it stands in the file.
inline const std::string NormalBootCp932 = "\x92\xCA\x8F\xED\x8B\x4E\x93\xAE";

// The example file a first close writes for ExampleSettings(), byte for byte.
inline std::string ExampleFileBytes() {
  return "[DelphiOption]\r\nNP=0\r\nHM=1\r\nHV=0\r\nSplash=0\r\n\r\n"
         "[BootOption]\r\nActiveItemIndex=1\r\nLastUseIDE=Delphi 7\r\n\r\n"
         "[Path]\r\nBootSnd=C:\\Sounds\\start.wav\r\n\r\n"
         "[Actives]\r\n" +
         NormalBootCp932 + "\r\nC:\\Work\\Sample\\Sample.dpr\r\n\r\n";
}

// The state of the example file a first close writes.
inline TFormSettings ExampleSettings() {
  TFormSettings s;
  s.ShowHeapMemory = true;
  s.ActiveItemIndex = 1;
  s.LastUseIDE = L"Delphi 7";
  s.BootSnd = L"C:\\Sounds\\start.wav";
  s.Actives = {L"通常起動", L"C:\\Work\\Sample\\Sample.dpr"};
  return s;
}

// The create handler's reading: a fresh instance, released without writing.
inline TFormSettings LoadSettings(const std::wstring& exePath, TTextFileSystem& files) {
  TMemIniFileEx ini(exePath, files);
  TFormSettings s;
  s.Load(ini);
  return s;
}

// The destroy handler's writing: a fresh instance, which reads the file again, then the writes
// and the save.
inline void SaveSettings(const std::wstring& exePath, TTextFileSystem& files, const TFormSettings& s) {
  TMemIniFileEx ini(exePath, files);
  s.Save(ini);
}
