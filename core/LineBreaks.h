#pragma once
// Text broken into lines no wider than a given width, where a reader expects a break: after a
// path separator or a blank, and only in a piece wider than a whole line, between any two
// characters. A path has no blanks to break at, and a tip that does not break it runs off the
// screen.
#include <functional>
#include <string>
#include <string_view>

// The lines joined by "\r\n"; measure gives a piece's width in the same unit as width. A text
// that fits is returned as it is.
std::wstring BreakLines(std::wstring_view text, int width, const std::function<int(std::wstring_view)>& measure);
