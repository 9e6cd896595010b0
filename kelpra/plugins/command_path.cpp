/*
 * Keeps the descriptor open until destruction, because the /proc/self/fd name in the text resolves
 * only while it is open.
 */
#include "kelpra/plugins/command_path.h"

#include <fcntl.h>
#include <unistd.h>

CCommandPath::CCommandPath(const std::string& path) {
  if (Quotable(path)) {
    text_ = path;
    return;
  }
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ >= 0) text_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

CCommandPath::~CCommandPath() {
  if (descriptor_ >= 0) ::close(descriptor_);
}
