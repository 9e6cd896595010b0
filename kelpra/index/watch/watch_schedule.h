// When a watch refreshes its index: once the trees have been quiet for a
// while after a change (settle), but never later than longest after the
// first change that waits, never sooner than gap after the last refresh
// ended, and wholly at least every whole (a tree may change where no
// watch sees it: a file written through a hard link elsewhere, through
// mmap). Dives do not wait for it: they look at what the watch saw changed
// themselves, so the schedule only sets how much of that they do.
#pragma once

#include <chrono>
#include <string>

#include "kelpra/index/watch/change_journal.h"

namespace kindex {

struct CWatchSchedule {
  std::chrono::seconds settle{2};
  std::chrono::seconds longest{60};
  std::chrono::seconds gap{5};
  std::chrono::seconds whole{15 * 60};  // 0: only when events were lost
};

struct CNextRefresh {
  CChangeJournal::Clock::time_point at;  // time_point::max(): none due
  bool whole = false;
};

// lastEnd: when the last refresh ended; lastWhole: when the last whole one began.
CNextRefresh NextRefresh(const CWatchSchedule& schedule, const CChangeJournal::CPending& pending,
                         CChangeJournal::Clock::time_point lastEnd, CChangeJournal::Clock::time_point lastWhole);

// Why a schedule cannot be kept, empty when it can: settle at most longest,
// every time at most a day (whole a week).
std::string ScheduleRefusal(const CWatchSchedule& schedule);

}  // namespace kindex
