// When a watch refreshes, from the changes waiting and its schedule: the
// clock is given, so no case waits for it.
#include <gtest/gtest.h>

#include "kelpra/index/watch/watch_schedule.h"

namespace {

using kindex::CChangeJournal;
using std::chrono::seconds;

// A change is due at the earlier of last + 2 and first + 60, but not before lastEnd + 5. With
// changes from 10 to 69 that is min(71, 70) = 70; with one change at 10 and a refresh ended at 9
// it is max(12, 14) = 14.
TEST(WatchSchedule, FollowsTheChangesWithinItsBounds) {
  const CChangeJournal::Clock::time_point t0{seconds(100000)};
  // In this order: the settle time, the longest a change waits, the gap after a refresh, and the
  // time between whole refreshes.
  const kindex::CWatchSchedule schedule{seconds(2), seconds(60), seconds(5), seconds(900)};
  struct Case {
    const char* what;
    bool any, lost;
    int first, last;        // seconds after t0
    int lastEnd, lastWhole;
    int at;                 // -1: none due
    bool whole;
  };
  // Where nothing waits, first and last are unused and left at 0. In the case of a change at 899,
  // settling would give 901, but the whole refresh is due at 900 and wins, so the result is whole.
  const Case cases[] = {
      {"nothing waits: the whole refresh on its schedule", false, false, 0, 0, 0, 0, 900, true},
      {"one change: once quiet for the settle time", true, false, 10, 10, 0, 0, 12, false},
      {"changes keep coming: at most longest after the first", true, false, 10, 69, 0, 0, 70, false},
      {"a refresh just ended: not before the gap", true, false, 10, 10, 9, 0, 14, false},
      {"lost events: a whole refresh", true, true, 10, 10, 0, 0, 12, true},
      {"the whole schedule comes first", true, false, 899, 899, 0, 0, 900, true},
      {"the whole refresh waits for the gap too", false, false, 0, 0, 898, 0, 903, true},
  };
  for (const Case& c : cases) {
    CChangeJournal::CPending pending{c.any, c.lost, t0 + seconds(c.first), t0 + seconds(c.last)};
    kindex::CNextRefresh next = kindex::NextRefresh(schedule, pending, t0 + seconds(c.lastEnd), t0 + seconds(c.lastWhole));
    EXPECT_EQ(next.at, t0 + seconds(c.at)) << c.what;
    EXPECT_EQ(next.whole, c.whole) << c.what;
  }
  kindex::CWatchSchedule never = schedule;
  // A whole time of 0 turns the regular whole refresh off. With no change waiting either, the
  // answer is the latest time the clock can express.
  never.whole = seconds(0);
  EXPECT_EQ(kindex::NextRefresh(never, {}, t0, t0).at, CChangeJournal::Clock::time_point::max())
      << "without changes or a whole schedule nothing is due";
}

TEST(WatchSchedule, RefusesWhatCannotBeKept) {
  struct Case {
    kindex::CWatchSchedule schedule;
    const char* refusal;  // a part of it; empty: kept
  };
  // Zeros are allowed for all four times. The refused ones each break one rule: 61 is above the
  // longest wait of 60, -1 is negative, and 2 * 86400 is two days.
  const Case cases[] = {
      {{seconds(2), seconds(60), seconds(5), seconds(900)}, ""},
      {{seconds(0), seconds(0), seconds(0), seconds(0)}, ""},
      {{seconds(61), seconds(60), seconds(5), seconds(900)}, "longer than it lets a change wait"},
      {{seconds(2), seconds(60), seconds(-1), seconds(900)}, "none below 0"},
      {{seconds(2), seconds(2 * 86400), seconds(5), seconds(900)}, "at most a day"},
  };
  for (const Case& c : cases) {
    std::string refusal = kindex::ScheduleRefusal(c.schedule);
    // The empty case needs a comparison of its own: find("") succeeds in every string, so the
    // branch below would let an unexpected refusal pass.
    if (*c.refusal == 0) EXPECT_EQ(refusal, "");
    else EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

}  // namespace
