// kelpra-cli's side of index sources: --serve-index serves this machine's
// index read-only, --indexed with sources searches servers' indexes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kelpra/cli/index_commands.h"
#include "kelpra/cli/terminal_hooks.h"
#include "kelpra/dive/dive_run.h"
#include "kelpra/index/sources/source_dive.h"
#include "kelpra/index/watch/watch_schedule.h"
#include "kelpra/shell/kelpra_app.h"

// Becomes xapian-tcpsrv serving folder: returns only when that cannot
// start, with an exit status.
int ServeIndex(const std::string& folder, const std::string& listen);

// --index --watch: refreshes the request's trees in the index at folder,
// then what changed in them as the schedule says, until Ctrl+C, telling
// the indexed dives meanwhile what changed since the last refresh: an
// exit status.
int WatchIndex(CKelpraApp& app, const CTerminalHooks& hooks, const CDiveRequest& request, const std::string& folder,
               const kindex::CWatchSchedule& schedule);

// The sources an indexed dive searches: --index-source, else kelpra.ini's
// [Index] list. Empty when there are none; why says what was refused.
std::vector<kindex::CIndexSource> IndexSources(const CIndexSwitches& switches, const platform::Profile& settings,
                                               std::string& why);

// The watch's schedule: the --watch-... switches, else kelpra.ini's [Index] keys.
kindex::CWatchSchedule WatchSchedule(const CIndexSwitches& switches, const platform::Profile& settings);
