#pragma once
// Typing in a list selects an entry, as Explorer's lists do.
#include <string>
#include <vector>

// The index of the entry that the typed text selects, or -1 when none matches. An entry
// matches when its text starts with the typed text, letters compared without case. A single
// character, or the same character typed again and again, moves on to the next entry after
// the current one that starts with it, so that repeating it cycles; a longer text searches from
// the current entry on, which it may still match. Either search wraps at the end.
int FindTyped(const std::vector<std::wstring>& texts, int current, const std::wstring& typed);
