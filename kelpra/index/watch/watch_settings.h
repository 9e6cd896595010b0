// The watch's schedule in kelpra.ini, section [Index], in seconds:
// iWatchSettle, iWatchLongest, iWatchGap, iWatchWhole.
#pragma once

#include "kelpra/index/watch/watch_schedule.h"
#include "platform/profile.h"

namespace kindex {

CWatchSchedule LoadWatchSchedule(const platform::Profile& settings);
bool SaveWatchSchedule(const platform::Profile& settings, const CWatchSchedule& schedule);

}  // namespace kindex
