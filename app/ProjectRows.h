#pragma once
// What the window's drawing of a project row and the parts that read the rows agree on.

// The entry at index 0 of the projects in progress: start the IDE without a project.
inline const wchar_t* const NormalBootItem = L"通常起動";

// Where a project row's text starts, in design pixels at 96 per inch: after its 16-pixel
// picture and a gap of 2; scaled, like the row, to the list's density.
constexpr int RowTextLeft = 16 + 2;
