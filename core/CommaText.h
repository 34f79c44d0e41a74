#pragma once
#include <string>
#include <string_view>
#include <vector>

// Splits the comma text of the IDE's history values into items, the way the IDE's own
// string lists read it: blanks end an unquoted item just as a comma does, a double-quoted
// item may hold blanks and commas ("" inside stands for one quote), and a comma that ends
// the text adds one empty last item. As in the IDE, the text ends at its first NUL, if any.
std::vector<std::wstring> SplitCommaText(std::wstring_view text);
