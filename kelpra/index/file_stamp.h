// The stamp a found file has now: size, modification time (nanoseconds) and
// inode, read with stat. An index re-reads a file whose stamp changed.
#pragma once

#include <string>

#include "kelpra/index/index_schema.h"

namespace kindex {

// False when the path cannot be looked at.
bool StampOf(const std::string& path, CFileStamp& stamp);
// The same for the entry name of the open folder folderFd: no path to walk.
bool StampAt(int folderFd, const char* name, CFileStamp& stamp);

}  // namespace kindex
