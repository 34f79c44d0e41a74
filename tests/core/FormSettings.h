#pragma once
// The settings the main window keeps, read and written the way its create and destroy
// handlers do it, in their order. Shared by the tests, the bench and the fuzz target.
#include <cstdint>
#include <string>
#include <vector>

#include "../../core/FormSettings.h"

inline TFormSettings LoadLikeFormCreate(const std::wstring& exePath, TTextFileSystem& files) {
  TFormSettings s;
  TMemIniFileEx ini(exePath, files);
  s.Load(ini);
  return s;
}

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

// The destroy handler's steps after it has loaded the file (the handler itself never encodes
// empty lines; the fuzzer tries both).
inline void WriteLikeFormDestroy(TMemIniFileEx& ini, const TFormSettings& s, bool encodeEmpty = false) {
  ini.CurrentSection = L"DelphiOption";
  ini.WriteFlag(L"NP", s.NoProject);
  ini.WriteFlag(L"HM", s.ShowHeapMemory);
  ini.WriteFlag(L"HV", s.HeapVerify);
  ini.WriteNumber(L"Splash", s.Splash);
  ini.CurrentSection = L"BootOption";
  ini.WriteNumber(L"ActiveItemIndex", s.ActiveItemIndex);
  ini.WriteText(L"LastUseIDE", s.LastUseIDE);
  ini.CurrentSection = L"Path";
  ini.WriteText(L"BootSnd", s.BootSnd);
  ini.WriteLines(L"Actives", s.Actives, encodeEmpty);
  ini.UpdateFile();
}

inline void SaveLikeFormDestroy(const std::wstring& exePath, TTextFileSystem& files, const TFormSettings& s) {
  TMemIniFileEx ini(exePath, files);
  WriteLikeFormDestroy(ini, s);
}
