#include "tozuri/destination.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"

namespace tozuri {

namespace {

// The folder part of a name: before its last "/", the current folder when
// there is none.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return platform::CurrentFolder();
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Destination::~Destination() {
  if (!replacement_.empty()) ::unlink(replacement_.c_str());
}

bool Destination::Open(const std::string& name, const std::string& source) {
  if (name.empty()) return true;
  struct stat target, input;
  // Names that lead to one file (the same name, a link, a hard link) would
  // truncate the source before it is read.
  if (::stat(name.c_str(), &target) == 0 && ::stat(source.c_str(), &input) == 0 && target.st_dev == input.st_dev &&
      target.st_ino == input.st_ino)
    return OpenReplacement(name, input.st_mode & 07777);
  // A missing folder is the caller's to make: the name may be mistyped.
  return file_.Open(name, platform::File::Mode::kWriteTruncate);
}

bool Destination::OpenReplacement(const std::string& name, unsigned mode) {
  // Through a symbolic link its target is replaced; the link stays.
  char resolved[PATH_MAX];
  if (::realpath(name.c_str(), resolved) == nullptr) return false;
  replaced_ = resolved;
  std::string temporary = FolderOf(replaced_) + "/.tozuri-XXXXXX";
  if (!file_.CreateUnique(&temporary)) return false;
  replacement_ = temporary;
  return file_.SetMode(mode);
}

bool Destination::Write(const void* data, size_t size) {
  if (file_.IsOpen()) return file_.Write(data, static_cast<int64_t>(size));
  return std::fwrite(data, 1, size, stdout) == size;
}

bool Destination::Finish() {
  if (!file_.IsOpen()) return std::fflush(stdout) == 0;
  file_.Close();
  if (replacement_.empty()) return true;
  if (std::rename(replacement_.c_str(), replaced_.c_str()) != 0) return false;
  replacement_.clear();
  return true;
}

}  // namespace tozuri
