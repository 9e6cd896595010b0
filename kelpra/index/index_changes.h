// What has changed in a dive's area since the index last read it, found
// without walking it: every known found file's stamp and every known
// folder's time are looked at, nothing is listed. The answer is what a
// refresh must walk: the folders whose names changed (with all under
// them) and the files changed in place.
#pragma once

#include <string>
#include <vector>

#include "kelpra/index/folder_stamps.h"
#include "kelpra/index/index_reading.h"

namespace kindex {

// area: folders (trailing '/') and files. Empty when nothing changed.
std::vector<std::string> ChangedPaths(const std::vector<std::string>& area, const CKnownFiles& files,
                                      const CFolderStamps& folders);

}  // namespace kindex
