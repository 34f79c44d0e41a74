// Loads arbitrary bytes as the settings file, makes the destroy handler's writes with arbitrary
// values, saves, and loads again: every value must come back as the list and the controls
// would show it (up to its first line break), the saved file must load to exactly the content
// that was saved, and a save of that load must write the same bytes again.
//
// Where the content holds escaped bytes (bytes of the input that are no character), only the
// bytes are checked: such bytes may happen to be valid UTF-8 side by side, and then read as
// the UTF-8 character next time; no byte is lost either way.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Cp932.h"
#include "FuzzCheck.h"
#include "SettingsExamples.h"
#include "Utf8.h"
#include "native/PosixTextFileSystem.h"

namespace {
struct TPlace {
  std::wstring exe, ini;
  std::string iniName;
};

// One folder for the whole run, in TMPDIR.
const TPlace& Place() {
  static const TPlace place = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::wstring dir(pattern.begin(), pattern.end());
    return TPlace{dir + L"/Quorvane.exe", dir + L"/Quorvane.ini", pattern + "/Quorvane.ini"};
  }();
  return place;
}

std::wstring_view Strip(std::wstring_view s) {
  while (!s.empty() && static_cast<std::uint32_t>(s.front()) <= 32u) s.remove_prefix(1);
  while (!s.empty() && static_cast<std::uint32_t>(s.back()) <= 32u) s.remove_suffix(1);
  return s;
}

bool IsEscaped(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

bool HoldsEscaped(std::wstring_view text) { return std::any_of(text.begin(), text.end(), IsEscaped); }

// Any text, line breaks too: the save keeps what stands before the first of them. Escaped
// bytes only when asked for, as a value read from a file may hold them.
std::wstring Text(FuzzedDataProvider& in, TTextFileSystem& files) {
  const bool cp932 = in.ConsumeBool();
  const bool escaped = in.ConsumeBool();
  const std::string bytes = in.ConsumeRandomLengthString(80);
  std::wstring text;
  if (cp932)
    AppendCp932Decoded(bytes, files, text);
  else
    AppendUtf8Decoded(bytes, text);
  if (!escaped) std::erase_if(text, IsEscaped);
  return text;
}

std::string Disk(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool LooksLikeHeader(std::wstring_view line) {
  line = Strip(line);
  return line.size() >= 2 && line.front() == L'[' && line.back() == L']';
}

// The list after a save and a load: each item up to its first line break, stripped, blanks
// around its first "=" gone, empty items and items starting with ";" dropped (an empty item
// kept as the marker when encoded); the built-in item alone when nothing is left.
std::vector<std::wstring> ListAfterReload(const std::vector<std::wstring>& items, bool encodeEmpty) {
  std::vector<std::wstring> list;
  for (const std::wstring& item : items) {
    if (FirstLine(item).empty() && encodeEmpty) {
      list.emplace_back();
      continue;
    }
    const std::wstring_view line = Strip(FirstLine(item));
    if (line.empty() || line.front() == L';') continue;
    const size_t eq = line.find(L'=');
    std::wstring stored(line);
    if (eq != std::wstring_view::npos)
      stored = std::wstring(Strip(line.substr(0, eq))) + L'=' + std::wstring(Strip(line.substr(eq + 1)));
    list.push_back(stored == L"%空行%" ? std::wstring() : stored);
  }
  if (list.empty()) list.push_back(L"通常起動");
  return list;
}

std::vector<std::wstring> Content(const TMemIniFile& ini) {
  const auto lines = ini.GetStrings();
  return {lines.begin(), lines.end()};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TPosixTextFileSystem files;
  const TPlace& place = Place();
  FuzzedDataProvider in(data, size);

  const std::string file = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, in.remaining_bytes()));
  TFormSettings s;
  s.NoProject = in.ConsumeBool();
  s.ShowHeapMemory = in.ConsumeBool();
  s.HeapVerify = in.ConsumeBool();
  s.Splash = in.ConsumeIntegral<std::int32_t>();
  s.ActiveItemIndex = in.ConsumeIntegral<std::int32_t>();
  s.LastUseIDE = Text(in, files);
  s.BootSnd = Text(in, files);
  const bool encodeEmpty = in.ConsumeBool();
  s.Actives.resize(in.ConsumeIntegralInRange(0, 12));
  for (std::wstring& item : s.Actives) {
    item = Text(in, files);
    // An item that looks like a header starts a section of its own at the save, and the
    // items after it leave the list; that is the rule, and not what is checked here.
    if (LooksLikeHeader(FirstLine(item))) item.insert(0, 1, L'_');
  }
  for (const std::wstring& item : s.Actives)
    if (in.ConsumeBool()) s.Versions[item] = Text(in, files);

  std::ofstream(place.iniName, std::ios::binary | std::ios::trunc) << file;
  // The create handler on whatever the file holds.
  LoadLikeFormCreate(place.exe, files);

  // The destroy handler, which never encodes empty lines; the fuzzer also writes "Actives"
  // once more with them encoded.
  std::vector<std::wstring> saved;
  {
    TMemIniFileEx ini(place.exe, files);
    s.Save(ini);
    if (encodeEmpty) {
      ini.WriteLines(L"Actives", s.Actives, true);
      ini.UpdateFile();
    }
    saved = Content(ini);
  }
  const std::string bytes = Disk(place.iniName);

  // Loaded and saved once more without a change, the file keeps every byte.
  TMemIniFile(place.ini, files).UpdateFile();
  QV_CHECK(Disk(place.iniName) == bytes);

  if (std::any_of(saved.begin(), saved.end(), HoldsEscaped)) return 0;
  QV_CHECK(Content(TMemIniFile(place.ini, files)) == saved);
  const TFormSettings back = LoadLikeFormCreate(place.exe, files);
  QV_CHECK(back.NoProject == s.NoProject && back.ShowHeapMemory == s.ShowHeapMemory && back.HeapVerify == s.HeapVerify);
  QV_CHECK(back.Splash == s.Splash && back.ActiveItemIndex == s.ActiveItemIndex);
  QV_CHECK(back.LastUseIDE == Strip(FirstLine(s.LastUseIDE)));
  QV_CHECK(back.BootSnd == Strip(FirstLine(s.BootSnd)));
  QV_CHECK(back.Actives == ListAfterReload(s.Actives, encodeEmpty));
  // A version comes back only for an entry of the list, and only as given to an entry that
  // reloads as that one.
  for (const auto& kept : back.Versions) {
    const std::wstring &path = kept.first, &version = kept.second;
    QV_CHECK(std::find(back.Actives.begin() + 1, back.Actives.end(), path) != back.Actives.end());
    QV_CHECK(std::any_of(s.Versions.begin(), s.Versions.end(), [&](const auto& given) {
      return given.second == version && ListAfterReload({given.first}, false) == std::vector<std::wstring>{path};
    }));
  }
  return 0;
}
