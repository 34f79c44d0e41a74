#pragma once
// HKEY_CURRENT_USER through the Win32 registry functions.
#include "IdeRegistry.h"

class TWin32Registry : public TRegistryHive {
public:
  std::unique_ptr<TRegistryKey> OpenKey(const std::wstring& path, TKeyAccess access) override;
  std::unique_ptr<TRegistryKey> OpenExistingKey(const std::wstring& path, TKeyAccess access) override;
};
