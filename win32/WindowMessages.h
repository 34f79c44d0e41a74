#pragma once
// The program's own window messages, all numbered here, so that no two can share a number
// unseen: the check below fails the build when they do.
#include <windows.h>

#include <iterator>

// A later start's hand-over has been stored; its window answers it outside the sender's call.
constexpr UINT WM_HANDOVER = WM_APP + 1;
// A released form goes, once its last message has been handled.
constexpr UINT CM_RELEASE = WM_APP + 0x100;
// The application's window was activated; the form the user means takes the activation.
constexpr UINT CM_PASSACTIVATION = WM_APP + 0x101;
// The project files' checker has answers for the project lists' marks.
constexpr UINT CM_PROJECTSCHECKED = WM_APP + 0x110;
// The removal of missing projects has its answers from testing every file again.
constexpr UINT CM_PROJECTSRETESTED = WM_APP + 0x112;
// The path checker's answer for the path box has come.
constexpr UINT CM_PATHCHECKED = WM_APP + 0x111;

namespace Messages {
constexpr UINT All[] = {WM_HANDOVER, CM_RELEASE, CM_PASSACTIVATION, CM_PROJECTSCHECKED, CM_PROJECTSRETESTED,
                        CM_PATHCHECKED};
constexpr bool AllDiffer() {
  for (size_t i = 0; i < std::size(All); ++i)
    for (size_t j = i + 1; j < std::size(All); ++j)
      if (All[i] == All[j]) return false;
  return true;
}
static_assert(AllDiffer(), "two of the program's window messages share a number");
} // namespace Messages
