#include "SettingsFile.h"

#include "Application.h"
#include "SettingsLocation.h"

const TSettingsPlace& SettingsPlace() {
  static const TSettingsPlace place = LocateSettingsFile(Application().ExeName());
  return place;
}
