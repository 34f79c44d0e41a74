// The IDE's history values as comma text, NULs included: the split ends, makes no more items
// than the text has characters and commas allow, and no item is longer than the text.
#include <cstring>

#include "CommaText.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += wchar_t(data[i] | data[i + 1] << 8);
  const std::vector<std::wstring> items = SplitCommaText(text);
  QV_CHECK(items.size() <= text.size() + 1);
  for (const std::wstring& item : items) {
    QV_CHECK(item.size() <= text.size());
    QV_CHECK(item.find(L'\0') == std::wstring::npos);
  }
  return 0;
}
