/*
 * Fills a CFileStamp through fstatat; StampOf passes AT_FDCWD, so a relative path starts at the
 * working directory.
 */
#include "kelpra/index/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace kindex {

bool StampOf(const std::string& path, CFileStamp& stamp) { return StampAt(AT_FDCWD, path.c_str(), stamp); }

bool StampAt(int folderFd, const char* name, CFileStamp& stamp) {
  struct stat status {};
  // Flags of 0 follow a symbolic link to its target; a failure leaves stamp untouched.
  if (fstatat(folderFd, name, &status, 0) != 0) return false;
  stamp.size = status.st_size;
  stamp.mtime = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.inode = status.st_ino;
  return true;
}

}  // namespace kindex
