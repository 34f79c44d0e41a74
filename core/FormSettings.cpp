#include "FormSettings.h"

void TFormSettings::Load(TMemIniFileEx& ini) {
  ini.ReadLines(L"Actives", Actives);
  ini.CurrentSection = L"DelphiOption";
  NoProject = ini.ReadFlag(L"NP", false);
  ShowHeapMemory = ini.ReadFlag(L"HM", false);
  HeapVerify = ini.ReadFlag(L"HV", false);
  Splash = ini.ReadNumber(L"Splash", 0);
  ini.CurrentSection = L"BootOption";
  ActiveItemIndex = ini.ReadNumber(L"ActiveItemIndex", 0);
  LastUseIDE = ini.ReadText(L"LastUseIDE", L"");
  ini.CurrentSection = L"Path";
  BootSnd = ini.ReadText(L"BootSnd", L"");
}

void TFormSettings::Save(TMemIniFileEx& ini) const {
  ini.CurrentSection = L"DelphiOption";
  ini.WriteFlag(L"NP", NoProject);
  ini.WriteFlag(L"HM", ShowHeapMemory);
  ini.WriteFlag(L"HV", HeapVerify);
  ini.WriteNumber(L"Splash", Splash);
  ini.CurrentSection = L"BootOption";
  ini.WriteNumber(L"ActiveItemIndex", ActiveItemIndex);
  ini.WriteText(L"LastUseIDE", LastUseIDE);
  ini.CurrentSection = L"Path";
  ini.WriteText(L"BootSnd", BootSnd);
  ini.WriteLines(L"Actives", Actives, false);
  ini.UpdateFile();
}
