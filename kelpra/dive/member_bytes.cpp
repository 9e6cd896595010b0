/*
 * Collects bytes in memory until the bound would be passed, then moves them to a file and writes
 * the rest there. A non-empty spillPath_ marks that state and outlasts the descriptor, which
 * Finish closes. The destructor removes the file, so its path is good only while the object lives.
 */
#include "kelpra/dive/member_bytes.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

CMemberBytes::CMemberBytes(uint64_t bound, std::string spillFolder, std::string suffix)
    : bound_(bound), spillFolder_(std::move(spillFolder)), suffix_(std::move(suffix)) {}

CMemberBytes::~CMemberBytes() {
  if (spillFd_ >= 0) ::close(spillFd_);
  if (!spillPath_.empty()) ::unlink(spillPath_.c_str());
}

void CMemberBytes::Reserve(uint64_t size) {
  if (size <= bound_) memory_.reserve(static_cast<size_t>(size));
}

bool CMemberBytes::Append(const void* data, size_t size) {
  // Exactly bound bytes still fit: with a bound of 100 and 90 held, 10 more stay in memory and 11
  // spill.
  if (spillPath_.empty() && size_ + size > bound_ && !Spill()) return false;
  size_ += size;
  if (spillPath_.empty()) {
    memory_.append(static_cast<const char*>(data), size);
    return true;
  }
  const char* at = static_cast<const char*>(data);
  // write may take only part of the data, so the loop goes on from where it stopped.
  while (size > 0) {
    ssize_t written = ::write(spillFd_, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Moves what memory holds into a new file of the spill folder.
bool CMemberBytes::Spill() {
  if (spillFolder_.empty()) {
    errno = ENOSPC;
    return false;
  }
  std::string name = spillFolder_ + "/member-XXXXXX" + suffix_;
  int fd = ::mkstemps(name.data(), static_cast<int>(suffix_.size()));
  if (fd < 0) return false;
  spillFd_ = fd;
  // Must be set before the Append below, which would otherwise keep to memory or spill again.
  spillPath_ = name;
  std::string held;
  held.swap(memory_);
  // Append counts the held bytes anew.
  size_ = 0;
  return Append(held.data(), held.size());
}

bool CMemberBytes::Finish() {
  if (spillFd_ < 0) return true;
  bool closed = ::close(spillFd_) == 0;
  spillFd_ = -1;
  return closed;
}

bool CMemberBytes::SpillAll() {
  if (Spilled()) return true;
  return Spill() && Finish();
}
