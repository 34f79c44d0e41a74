#pragma once
// What the program's command line asks for: a version to preselect, a project to start at
// once, both, or neither. `Quorvane.exe [VERSION] PROJECT`; a single argument that names no
// installed version is a project file, as Explorer's "Open with", a shortcut or a jump list
// pass it.
#include <functional>
#include <string>
#include <vector>

struct TStartArguments {
  std::wstring Version; // as given; empty when none
  std::wstring Project; // as given; empty when none, and then the window opens as always

  bool operator==(const TStartArguments&) const = default;
};

// versions: the installed versions' names (compared without regard to ASCII case).
// fileExists: asked only for a single argument that is no version's name; one that names no
// file is still a project when it looks like one (a folder in it, or a project's extension),
// so that the user learns it is missing, else an old version's name, which picks no version
// as before.
TStartArguments SplitStartArguments(const std::wstring& commandLine, const std::vector<std::wstring>& versions,
                                    const std::function<bool(const std::wstring&)>& fileExists);
