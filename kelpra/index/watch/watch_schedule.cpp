/*
 * Computes when the next refresh falls due from the journal's pending changes and the ends of
 * earlier refreshes, and words the reason why a schedule cannot be kept. Neither function reads a
 * clock, so the time returned may already have passed.
 */
#include "kelpra/index/watch/watch_schedule.h"

#include <algorithm>

namespace kindex {

CNextRefresh NextRefresh(const CWatchSchedule& schedule, const CChangeJournal::CPending& pending,
                         CChangeJournal::Clock::time_point lastEnd, CChangeJournal::Clock::time_point lastWhole) {
  using TimePoint = CChangeJournal::Clock::time_point;
  CNextRefresh next{TimePoint::max(), false};
  if (pending.any) {
    // With settle 2, longest 60 and gap 5, changes at 0 s and 59 s give min(61, 60) = 60; a
    // refresh that ended at 58 s moves that to 63.
    TimePoint due = std::min(pending.last + schedule.settle, pending.first + schedule.longest);
    next = {std::max(due, lastEnd + schedule.gap), pending.whole};
  }
  if (schedule.whole.count() > 0) {
    TimePoint wholeDue = std::max(lastWhole + schedule.whole, lastEnd + schedule.gap);
    // On a tie the whole refresh wins, since it also covers the pending paths.
    if (wholeDue <= next.at) next = {wholeDue, true};
  }
  return next;
}

std::string ScheduleRefusal(const CWatchSchedule& schedule) {
  constexpr std::chrono::seconds kDay(24 * 60 * 60);
  if (schedule.settle.count() < 0 || schedule.longest.count() < 0 || schedule.gap.count() < 0 ||
      schedule.whole.count() < 0)
    return "a watch's times are seconds, none below 0";
  if (schedule.settle > kDay || schedule.longest > kDay || schedule.gap > kDay || schedule.whole > 7 * kDay)
    return "a watch waits at most a day (a whole refresh at most a week)";
  if (schedule.settle > schedule.longest)
    return "the quiet time a watch waits for (" + std::to_string(schedule.settle.count()) +
           " s) is longer than it lets a change wait (" + std::to_string(schedule.longest.count()) + " s)";
  return {};
}

}  // namespace kindex
