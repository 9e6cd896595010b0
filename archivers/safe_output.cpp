/*
 * Holds one open folder descriptor and moves it down the relative path, so every later step works
 * relative to a folder already entered. Open must succeed before Write, and Commit ends the
 * writing. A file_ still open at destruction marks an uncommitted output, whose temporary file the
 * destructor removes.
 */
#include "archivers/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "archivers/archiver_api.h"

namespace archivers {

namespace {

constexpr int kTemporaryAttempts = 64;

}  // namespace

SafeOutputFile::~SafeOutputFile() {
  if (file_ >= 0) {
    CloseFile();
    ::unlinkat(folder_, temporaryName_.c_str(), 0);
  }
  CloseFolder();
}

int SafeOutputFile::Open(const std::string& destination, std::string_view relativePath) {
  folder_ = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return ARCHIVER_ERROR_WRITE;
  size_t start = 0;
  // For "a/b/c.txt" this enters "a", then "b", and stops with start at 4, which leaves "c.txt" as
  // the final name.
  for (size_t slash; (slash = relativePath.find('/', start)) != std::string_view::npos; start = slash + 1)
    if (!EnterFolder(relativePath.substr(start, slash - start))) return ARCHIVER_ERROR_WRITE;
  finalName_ = relativePath.substr(start);
  if (finalName_.empty()) return ARCHIVER_ERROR_WRITE;
  return CreateTemporary() ? ARCHIVER_OK : ARCHIVER_ERROR_WRITE;
}

// O_NOFOLLOW makes a symbolic link in place of a folder fail instead of
// leading elsewhere; O_DIRECTORY refuses anything but a folder.
bool SafeOutputFile::EnterFolder(std::string_view name) {
  std::string part(name);
  // EEXIST is no failure here: the openat below decides whether what already has the name is a
  // folder.
  if (::mkdirat(folder_, part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  int inner = ::openat(folder_, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inner < 0) return false;
  // The outer folder is the base of the openat above, so it closes only once the inner one is
  // open.
  CloseFolder();
  folder_ = inner;
  return true;
}

bool SafeOutputFile::CreateTemporary() {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".extracting-%08x", static_cast<unsigned>(random()));
    file_ = ::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file_ >= 0) {
      temporaryName_ = name;
      return true;
    }
    // O_EXCL refuses a name already in use; only that error is worth another random name.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool SafeOutputFile::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = ::write(file_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int SafeOutputFile::Commit(std::time_t modified) {
  if (modified != 0) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
    ::futimens(file_, times);
  }
  // A delayed write error can surface at close, so its result decides whether the file gets its
  // name.
  bool closed = ::close(file_) == 0;
  file_ = -1;
  // renameat replaces a link of that name rather than writing through it.
  if (!closed || ::renameat(folder_, temporaryName_.c_str(), folder_, finalName_.c_str()) != 0) {
    ::unlinkat(folder_, temporaryName_.c_str(), 0);
    return ARCHIVER_ERROR_WRITE;
  }
  return ARCHIVER_OK;
}

void SafeOutputFile::CloseFile() {
  ::close(file_);
  file_ = -1;
}

void SafeOutputFile::CloseFolder() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

}  // namespace archivers
