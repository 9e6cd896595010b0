/*
 * Lists folders and fills find records from stat results. FolderEnum::Open reads all entries into
 * memory at once; Next then steps through them without system calls, and Stat asks for one entry's
 * details relative to the folder descriptor, which therefore stays open. StatPath fills the same
 * kind of record for a single path through the shared StatAt. OutputFileOf goes the other way,
 * from a descriptor to a folder and name.
 */
#include "platform/find.h"

#include <cerrno>
#include <cstddef>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/path_at.h"

namespace platform {

namespace {

// Fills data from the entry name at folder descriptor dir (AT_FDCWD for a
// path); links are followed and reported. Only folders and regular files
// have a record.
bool StatAt(int dir, const char* name, FindData& data) {
  struct stat st;
  // The first call looks at the entry itself, to learn whether it is a link; the second follows
  // it, so a link that leads nowhere fails.
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  data.isLink = S_ISLNK(st.st_mode);
  data.detailsPending = false;
  if (data.isLink && ::fstatat(dir, name, &st, 0) != 0) return false;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  uint32_t attributes = S_ISDIR(st.st_mode) ? kAttrFolder : kAttrArchive;
  // Looks only at the owner's write bit, not at whether this process may write.
  if (!(st.st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
  data.attributes = attributes;
  data.device = static_cast<uint64_t>(st.st_dev);
  data.inode = static_cast<uint64_t>(st.st_ino);
  data.creationTime = ToLocalSeconds(st.st_ctime);
  data.accessTime = ToLocalSeconds(st.st_atime);
  data.writeTime = ToLocalSeconds(st.st_mtime);
  // The size is split into two 32-bit halves: 5 GiB is 0x140000000, giving sizeHigh 1 and sizeLow
  // 0x40000000.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  data.sizeHigh = static_cast<uint32_t>(size >> 32);
  data.sizeLow = static_cast<uint32_t>(size);
  return true;
}

}  // namespace

bool StatPath(const std::string& path, FindData& data) {
  PathAt at(path);
  return at.Ok() && StatAt(at.Dir(), at.Name(), data);
}

FolderEnum::FolderEnum(FolderEnum&& other) noexcept
    : fd_(other.fd_), names_(std::move(other.names_)), entries_(std::move(other.entries_)), next_(other.next_),
      knownFolder_(other.knownFolder_) {
  // The descriptor now has one owner; without this, both destructors would close it.
  other.fd_ = -1;
}

FolderEnum& FolderEnum::operator=(FolderEnum&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    names_ = std::move(other.names_);
    entries_ = std::move(other.entries_);
    next_ = other.next_;
    knownFolder_ = other.knownFolder_;
    other.fd_ = -1;
  }
  return *this;
}

bool OutputFileOf(int fd, OutputFile& file) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The kernel names the file behind the descriptor.
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string path(PATH_MAX, '\0');
  ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
  // A result that fills the buffer may be cut off, so it counts as failure.
  if (length <= 0 || static_cast<size_t>(length) >= path.size() || path[0] != '/') return false;
  path.resize(static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  // The slash stays with the folder: "/a/b.txt" becomes "/a/" and "b.txt".
  file.folder = path.substr(0, slash + 1);
  file.name = path.substr(slash + 1);
  file.device = static_cast<uint64_t>(st.st_dev);
  file.inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool FolderEnum::Open(const std::string& folder) {
  Close();
  static const std::string kCurrent = ".";
  PathAt at(folder.empty() ? kCurrent : folder);
  int fd = at.Ok() ? ::openat(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) return false;
  fd_ = fd;
  // Open still returns true if reading breaks off; the entries read so far remain.
  ReadEntries();
  return true;
}

// The folder's records straight from the kernel, a buffer at a time; the
// names go into one buffer, so an entry costs no allocation of its own. A
// read error ends the entries there.
void FolderEnum::ReadEntries() {
  names_.clear();
  entries_.clear();
  next_ = 0;
  alignas(struct dirent64) char records[32768];
  for (;;) {
    ssize_t got = ::getdents64(fd_, records, sizeof records);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // A record holds a name and more: this is room enough for all of them.
    names_.reserve(names_.size() + static_cast<size_t>(got));
    // Every record is at least as long as the part before its name, so this division never gives
    // fewer than the number of records.
    entries_.reserve(entries_.size() + static_cast<size_t>(got) / offsetof(struct dirent64, d_name));
    for (ssize_t at = 0; at + static_cast<ssize_t>(offsetof(struct dirent64, d_name)) < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(records + at);
      // A zero length would loop forever, and one beyond the bytes received would read past them.
      if (entry->d_reclen == 0 || entry->d_reclen > got - at) break;
      // Advances before the checks below, so that each continue goes on to the next record.
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      int knownFolder;
      switch (entry->d_type) {
        case DT_DIR: knownFolder = 1; break;
        case DT_REG: knownFolder = 0; break;
        case DT_LNK:
        case DT_UNKNOWN: knownFolder = -1; break;
        default: continue;  // a pipe, device or socket
      }
      // Records can be padded after the name, so its length is found by its NUL, with the record's
      // end as the limit.
      size_t length = ::strnlen(name, entry->d_reclen - offsetof(struct dirent64, d_name));
      // Entries keep offsets, not pointers, since names_ may move as it grows. Names "a" and "bc"
      // start at 0 and 2, with a NUL after each.
      entries_.push_back({names_.size(), length, knownFolder});
      names_.append(name, length).push_back('\0');
    }
  }
}

void FolderEnum::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  names_.clear();
  entries_.clear();
  next_ = 0;
}

// Moves next_ past the entry it returns, so the current one is at next_ - 1. Name, Current and
// Stat need a Next that returned true first, also after Rewind.
bool FolderEnum::Next() {
  if (next_ >= entries_.size()) return false;
  knownFolder_ = entries_[next_++].knownFolder;
  return true;
}

std::string_view FolderEnum::NameAt(size_t index) const {
  const Entry& entry = entries_[index];
  return {names_.data() + entry.nameStart, entry.nameLength};
}

bool FolderEnum::Stat(FindData& data) const {
  data.name = Name();
  // The stored NUL lets the name go to the system call without a copy.
  return StatAt(fd_, names_.data() + entries_[next_ - 1].nameStart, data);
}

// Errors such as ENOENT and EACCES give false: the medium answered, but the folder is missing or
// closed to us.
bool IsNotReadyError(int error) {
  switch (error) {
    case EIO:
    case ENOMEDIUM:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE:
    case ENODEV:
      return true;
    default:
      return false;
  }
}

}  // namespace platform
