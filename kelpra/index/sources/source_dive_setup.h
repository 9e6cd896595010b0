// What a dive over index sources is set up from, the same for kelpra-cli
// and the window: the sources read from their names, the dive's request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kelpra/dive/dive_run.h"
#include "kelpra/index/sources/source_dive.h"

namespace kindex {

// The sources names gives (a relative folder of this machine taken from
// here). Empty with why when one is refused.
std::vector<CIndexSource> ParsedSources(const std::vector<std::string>& names, const std::string& here,
                                        std::string& why);

// The dive's request after validation, and the paths the dive keeps to
// (parts of the sources' trees; none: all of them).
std::optional<CSourceDiveSetup> SourceDiveSetup(std::vector<CIndexSource> sources, const CDiveRequest& request,
                                                const std::optional<CGrepRequest>& grep,
                                                std::vector<std::string> areas);

// The area a dive over sources shows in its log and summary.
std::string SourcesArea(const std::vector<CIndexSource>& sources);

}  // namespace kindex
