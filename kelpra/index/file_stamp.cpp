#include "kelpra/index/file_stamp.h"

#include <sys/stat.h>

namespace kindex {

bool StampOf(const std::string& path, CFileStamp& stamp) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  stamp.size = status.st_size;
  stamp.mtime = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.inode = status.st_ino;
  return true;
}

}  // namespace kindex
