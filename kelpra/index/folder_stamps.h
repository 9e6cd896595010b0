// The modification times of the folders a refresh walked. A folder's time
// changes whenever a name in it comes, goes or is renamed, so a folder
// whose time is unchanged holds the same files and sub-folders; a file
// written in place changes no folder's time, which is why every known
// file's own stamp is looked at as well.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kindex {

// Folder (with its trailing '/') -> modification time in nanoseconds.
using CFolderStamps = std::map<std::string, int64_t>;

// Puts root (a folder, trailing '/') and every folder under it that a walk
// enters (no dot folders, no links) into stamps, in place of what stamps
// held under root. A folder changed in the last second is kept with a time
// no folder has, so that it is walked again.
void StampFolders(const std::string& root, CFolderStamps& stamps);
// The folder's modification time now, or -1 when it cannot be looked at.
int64_t FolderTime(const std::string& folder);

std::string EncodeFolderStamps(const CFolderStamps& stamps);
// Lines that are not such a record are passed over.
CFolderStamps DecodeFolderStamps(std::string_view text);

}  // namespace kindex
