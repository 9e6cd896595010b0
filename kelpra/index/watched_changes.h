// What changed in a dive's area when a watch told which paths to look at:
// those paths are looked at as ChangedPaths looks at an area, and a file
// that came and went again while the watch looked on is no path to read.
#pragma once

#include <string>
#include <vector>

#include "kelpra/index/folder_stamps.h"
#include "kelpra/index/index_reading.h"

namespace kindex {

std::vector<std::string> ToldChangedPaths(const std::vector<std::string>& told, const CKnownFiles& files,
                                          const CFolderStamps& folders);

}  // namespace kindex
