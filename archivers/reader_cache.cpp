/*
 * Keeps recently used readers open between calls, so that a caller can go on from where a reader
 * stands. The list runs from the latest used to the oldest, and the cache owns the readers: a
 * returned pointer is good until its entry is dropped.
 */
#include "archivers/reader_cache.h"

#include <sys/stat.h>

namespace archivers {

namespace {

// Nested archives of one kind are extracted turn about; a few readers
// cover their depth without holding many files and buffers open.
constexpr size_t kMostReaders = 4;

}  // namespace

bool ReaderCache::Identify(const std::string& path, Entry& entry) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  entry.device = status.st_dev;
  entry.inode = status.st_ino;
  entry.size = status.st_size;
  entry.modified = status.st_mtim;
  return true;
}

MemberReader* ReaderCache::Take(Kind kind, const std::string& path, bool& fresh) {
  Entry now{kind, path};
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->kind != kind || it->path != path) continue;
    // The same path may now hold another file, so a reader is reused only if device, inode, size
    // and modification time all match.
    bool same = Identify(path, now) && now.device == it->device && now.inode == it->inode && now.size == it->size &&
                now.modified.tv_sec == it->modified.tv_sec && now.modified.tv_nsec == it->modified.tv_nsec;
    if (!same) {
      entries_.erase(it);
      break;
    }
    // Moves the entry without copying it. With D, C, B, A held, taking A gives A, D, C, B, and
    // opening E then drops B.
    entries_.splice(entries_.begin(), entries_, it);
    fresh = false;
    return entries_.front().reader.get();
  }
  fresh = true;
  return Open(kind, path);
}

MemberReader* ReaderCache::Restart(Kind kind, const std::string& path) {
  Forget(path);
  return Open(kind, path);
}

// Drops the path's readers of every kind, so Restart does too.
void ReaderCache::Forget(const std::string& path) {
  entries_.remove_if([&path](const Entry& entry) { return entry.path == path; });
}

MemberReader* ReaderCache::Open(Kind kind, const std::string& path) {
  Entry entry{kind, path};
  // Identified before opening: a file replaced in between fails the next comparison in Take.
  if (!Identify(path, entry)) return nullptr;
  entry.reader = OpenMemberReader(kind, path);
  if (!entry.reader) return nullptr;
  entries_.push_front(std::move(entry));
  if (entries_.size() > kMostReaders) entries_.pop_back();
  return entries_.front().reader.get();
}

}  // namespace archivers
