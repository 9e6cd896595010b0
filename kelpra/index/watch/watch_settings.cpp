/*
 * Reads and writes the schedule through one table that pairs each key name with a CWatchSchedule
 * member, so a key added there is both loaded and saved. Loaded values are not checked here;
 * ScheduleRefusal does that.
 */
#include "kelpra/index/watch/watch_settings.h"

namespace kindex {
namespace {

constexpr const char* kSection = "Index";

struct CKey {
  const char* name;
  std::chrono::seconds CWatchSchedule::*time;
};
constexpr CKey kKeys[] = {{"iWatchSettle", &CWatchSchedule::settle},
                          {"iWatchLongest", &CWatchSchedule::longest},
                          {"iWatchGap", &CWatchSchedule::gap},
                          {"iWatchWhole", &CWatchSchedule::whole}};

}  // namespace

CWatchSchedule LoadWatchSchedule(const platform::Profile& settings) {
  CWatchSchedule schedule;
  for (const CKey& key : kKeys)
    schedule.*key.time = std::chrono::seconds(settings.GetInt(kSection, key.name, static_cast<int>((schedule.*key.time).count())));
  return schedule;
}

bool SaveWatchSchedule(const platform::Profile& settings, const CWatchSchedule& schedule) {
  bool written = true;
  // WriteInt stands before the && so that one failed key does not keep the later ones from being
  // written.
  for (const CKey& key : kKeys)
    written = settings.WriteInt(kSection, key.name, static_cast<int>((schedule.*key.time).count())) && written;
  return written;
}

}  // namespace kindex
