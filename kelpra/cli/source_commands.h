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
#include "kelpra/shell/kelpra_app.h"

// Becomes xapian-tcpsrv serving folder: returns only when that cannot
// start, with an exit status.
int ServeIndex(const std::string& folder, const std::string& listen);

// --index --watch: refreshes the request's trees in the index at folder,
// then again whenever something changed in them (and on a schedule), until
// Ctrl+C: an exit status.
int WatchIndex(CKelpraApp& app, const CTerminalHooks& hooks, const CDiveRequest& request, const std::string& folder);

// The sources an indexed dive searches: --index-source, else kelpra.ini's
// [Index] list. Empty when there are none; why says what was refused.
std::vector<kindex::CIndexSource> IndexSources(const CIndexSwitches& switches, const platform::Profile& settings,
                                               std::string& why);
