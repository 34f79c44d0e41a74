#pragma once
// What the taskbar's jump list offers: a link for each project in progress, in list order,
// that starts it directly with the version it remembers; as many as the system has room for,
// and none the user removed from the list.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct TJumpLink {
  std::wstring Arguments;   // the program's arguments: [VERSION] PROJECT, each quoted
  std::wstring Title;       // the project file's name
  std::wstring Description; // the full path, and the version when there is one

  bool operator==(const TJumpLink&) const = default;
};

// actives: the list as the window holds it, the normal start first (never a link);
// versions: by entry, as the settings keep them; slots: the system's room for items;
// removed: the arguments of the links the user removed, as the system reports them.
std::vector<TJumpLink> PlanJumpList(const std::vector<std::wstring>& actives,
                                    const std::map<std::wstring, std::wstring>& versions, size_t slots,
                                    const std::vector<std::wstring>& removed);

// The project a link's arguments start: the last of them.
std::wstring JumpLinkProject(const std::wstring& arguments);
