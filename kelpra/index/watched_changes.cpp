/*
 * Narrows the told paths to those the index knows or that exist now, then leaves the comparison to
 * ChangedPaths. A known path that was deleted therefore stays in.
 */
#include "kelpra/index/watched_changes.h"

#include <sys/stat.h>

#include "kelpra/index/index_changes.h"

namespace kindex {

std::vector<std::string> ToldChangedPaths(const std::vector<std::string>& told, const CKnownFiles& files,
                                          const CFolderStamps& folders) {
  std::vector<std::string> looked;
  for (const std::string& path : told) {
    struct stat status {};
    // A trailing slash marks a folder; back() needs a path that is not empty.
    bool known = path.back() == '/' ? folders.count(path) != 0 : files.Holds(path);
    if (known || lstat(path.c_str(), &status) == 0) looked.push_back(path);
  }
  if (looked.empty()) return {};
  return ChangedPaths(looked, files, folders);
}

}  // namespace kindex
