#include "platform/path_at.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

PathAt::PathAt(const std::string& path) : dir_(AT_FDCWD), name_(path.c_str()) {
  // Each step opens the longest run of leading folders that fits in one call.
  while (std::strlen(name_) >= PATH_MAX) {
    const char* cut = name_ + PATH_MAX - 1;
    while (cut > name_ && *cut != '/') --cut;
    if (cut == name_) break;  // one name too long: the call says so
    std::string folder(name_, static_cast<size_t>(cut - name_));
    int next = ::openat(dir_, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (owned_ >= 0) ::close(owned_);
    owned_ = next;
    dir_ = next;
    if (next < 0) return;
    name_ = cut + 1;
  }
}

PathAt::~PathAt() {
  if (owned_ >= 0) {
    int saved = errno;
    ::close(owned_);
    errno = saved;
  }
}

}  // namespace platform
