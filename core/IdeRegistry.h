#pragma once
// The IDE's own registry keys under HKEY_CURRENT_USER, as the launcher reads them, over a
// small registry interface: Win32 in the program, in memory in the tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TRegDataType { rdString, rdExpandString, rdOther, rdDWord };

// A value as stored: its type and its data as UTF-16 code units (NULs included).
struct TRegData {
  TRegDataType Type = TRegDataType::rdString;
  std::wstring Data;
};

class TRegistryKey {
public:
  virtual ~TRegistryKey() = default;
  virtual std::vector<std::wstring> SubKeyNames() = 0;
  // nullopt when the value is absent; ERegistryException when it exists but cannot be read.
  virtual std::optional<TRegData> ReadValue(const std::wstring& name) = 0;
  // Every value in enumeration order, read in one pass; stops with ERegistryException at a
  // value that cannot be read, after handing on the ones before it.
  virtual void EnumValues(const std::function<void(const std::wstring& name, const TRegData& data)>& each) = 0;
  // Opened for reading, never created; null when absent or refused.
  virtual std::unique_ptr<TRegistryKey> OpenSubKey(const std::wstring& name) = 0;
  // Deletes the subkey with everything below it; an absent subkey is no error. Otherwise a
  // failure raises ERegistryException with the system's reason (part may be gone by then).
  virtual void DeleteSubKeyTree(const std::wstring& name) = 0;
};

// Keys are opened with the access their operation needs: reading, or what deleting a
// subtree needs.
enum class TKeyAccess { kaRead, kaErase };

class TRegistryHive {
public:
  virtual ~TRegistryHive() = default;
  // Opens the key below HKEY_CURRENT_USER, creating it when absent; null when it can be
  // neither opened nor created.
  virtual std::unique_ptr<TRegistryKey> OpenKey(const std::wstring& path, TKeyAccess access) = 0;
  // Opens the key below HKEY_CURRENT_USER only where it exists, never creating it; null when
  // it is absent or refused.
  virtual std::unique_ptr<TRegistryKey> OpenExistingKey(const std::wstring& path, TKeyAccess access) = 0;
};

extern const wchar_t* const IdeRootKey;        // "Software\Borland\Delphi"
extern const wchar_t* const ClosedProjectsKey; // "Closed Projects"

// The text of a string value, up to its first NUL; environment references stay unexpanded.
// ERegistryException "'name' のデータ型が不正です" for any other type.
std::wstring RegDataText(const std::wstring& name, const TRegData& data);

// A version as listed: the text the user sees (and the settings and the command line keep),
// and where its keys are.
struct TIdeVersion {
  std::wstring Text;
  std::wstring KeyPath; // below HKEY_CURRENT_USER
  bool Later = false;   // a version of the later IDE, bds.exe, under one of its vendors' keys

  bool operator==(const TIdeVersion&) const = default;
};

// The later IDE's keys, one per vendor it was sold under: "Software\Borland\BDS",
// "Software\CodeGear\BDS", "Software\Embarcadero\BDS", in the order of their time.
extern const wchar_t* const LaterIdeVendors[3];

// The installed versions: first the subkey names of the IDE's root key, in enumeration order
// (the root created when absent); then every subkey of the later IDE's vendors' keys (those
// never created), oldest first by their number.
std::vector<TIdeVersion> ListIdeVersionKeys(TRegistryHive& hive);
// Their texts, as the version box shows them.
std::vector<std::wstring> ListIdeVersions(TRegistryHive& hive);

// How a later version is named: the product and the key's number, "Delphi 12 (23.0)"; a key
// this program does not know shows as "BDS <key> (<vendor>)". vendor: an index into
// LaterIdeVendors.
std::wstring LaterIdeText(size_t vendor, const std::wstring& key);

// The version a text names. A later version's text names its key unless a key of the IDE's
// root bears that very name, which keeps meaning what it always meant; a text that names no
// later version is a name under the root, as ever.
TIdeVersion IdeVersionKey(TRegistryHive& hive, const std::wstring& text);

// The version's program, from its "App" value; empty when the version or the value is absent.
std::wstring IdeProgram(TRegistryHive& hive, const std::wstring& version);

// Sets ideAppPath from the version's "App" value and hands each recently closed project's
// path to append, in the order of the history values; a later version's count of entries,
// the number "Max Closed Files", is no project and is passed over. An error stops the load where it
// occurs: what was appended stays, and ideAppPath keeps its old value when "App" failed.
void LoadClosedProjects(TRegistryHive& hive, const std::wstring& version, std::wstring& ideAppPath,
                        const std::function<void(const std::wstring& path)>& append);

// Deletes the version's recently-closed-projects history with everything below it;
// ERegistryException naming the version and the reason when the registry refuses.
void EraseClosedProjects(TRegistryHive& hive, const std::wstring& version);

// The project path a history value holds: the second item of its comma text, single
// quotes read as double quotes. EListError (index 1) when the text has fewer items.
std::wstring HistoryValuePath(const std::wstring& text);
