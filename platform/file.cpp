/*
 * Wraps a POSIX descriptor with reads and writes that carry on after interruptions and short
 * transfers, and builds whole-file reading and file replacement on it. A replacement runs Begin,
 * Write, Commit: the data goes to a temporary file beside the target, which a rename then puts in
 * place. A failed Write or Commit ends in Abandon, which removes the temporary file and keeps
 * errno for the caller.
 */
#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/path_at.h"

namespace platform {

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    end_ = other.end_;
    other.fd_ = -1;
  }
  return *this;
}

bool File::Open(const std::string& path, Mode mode) {
  Close();
  int flags = O_CLOEXEC | (mode == Mode::kWriteTruncate ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY);
  PathAt at(path);
  if (!at.Ok()) return false;
  // O_NOATIME is refused with EPERM to anyone but the owner, so that one error leads to a second
  // try without it.
  int fd = ::openat(at.Dir(), at.Name(), flags | (mode == Mode::kReadThrough ? O_NOATIME : 0), 0666);
  // Only the owner (or a privileged user) may keep the access time.
  if (fd < 0 && errno == EPERM && mode == Mode::kReadThrough) fd = ::openat(at.Dir(), at.Name(), flags);
  if (fd < 0) return false;
  struct stat st;
  // Opening a folder read-only succeeds, so folders must be turned away here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  if (mode == Mode::kReadThrough) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // Files of /proc and the like say 0 and are read to their end.
  if (mode == Mode::kReadThrough && S_ISREG(st.st_mode) && st.st_size > 0) end_ = st.st_size;
  // Stored only now, so every failure above leaves the object closed.
  fd_ = fd;
  return true;
}

// mkostemp writes the chosen name over the X's in the caller's string, which afterwards holds the
// real path.
bool File::CreateUnique(std::string* nameTemplate) {
  Close();
  int fd = ::mkostemp(nameTemplate->data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  return true;
}

// Resetting end_ matters as much as the descriptor: a later Open in another mode would otherwise
// inherit the old reading limit.
void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  end_ = -1;
}

int64_t File::Read(void* buffer, int64_t size) {
  auto* out = static_cast<char*>(buffer);
  if (end_ >= 0) {
    int64_t at = Tell();
    if (at < 0) return -1;
    // With end_ 100, position 90 and size 64, only 10 bytes are read; at position 120 the
    // difference is negative and becomes 0.
    size = std::clamp<int64_t>(end_ - at, 0, size);
  }
  int64_t total = 0;
  while (total < size) {
    ssize_t n = ::read(fd_, out + total, static_cast<size_t>(size - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

// The kernel may accept only part of a request, so the loop sends the rest. On false, some bytes
// may already be in the file.
bool File::Write(const void* data, int64_t size) {
  auto* in = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, in, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    in += n;
    size -= n;
  }
  return true;
}

bool File::Seek(int64_t position) { return ::lseek(fd_, position, SEEK_SET) == position; }

int64_t File::Tell() const { return ::lseek(fd_, 0, SEEK_CUR); }

int64_t File::Size() const {
  struct stat st;
  return fstat(fd_, &st) == 0 ? st.st_size : -1;
}

bool File::SetMode(unsigned mode) { return ::fchmod(fd_, static_cast<mode_t>(mode)) == 0; }

bool ReadWholeFile(const std::string& path, std::string& out) {
  File file;
  if (!file.Open(path)) return false;
  int64_t size = file.Size();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  int64_t n = file.Read(out.data(), size);
  if (n < 0) return false;
  // The file may have shrunk since Size, so the text is cut to what was really read.
  out.resize(static_cast<size_t>(n));
  return true;
}

namespace {

// Where writing path lands: path itself, or the end of the chain of
// symbolic links starting there (which need not exist yet).
std::string WriteTarget(const std::string& path) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    // One byte more than the link's length: a result that fills the buffer may be cut off and is
    // not used. Links that report size 0 get 4097 bytes.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<size_t>(n) >= link.size()) return target;
    link.resize(static_cast<size_t>(n));
    size_t slash = target.rfind('/');
    // A relative link counts from the folder of the link itself: "/a/b" leading to "c" gives
    // "/a/c".
    target = link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
  // Too many hops suggest a loop; Begin takes the empty result as failure and passes this errno
  // on.
  errno = ELOOP;
  return {};
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& data) {
  FileReplacement file;
  return file.Begin(path) && file.Write(data) && file.Commit();
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(const std::string& path) {
  Abandon();
  target_ = WriteTarget(path);
  if (target_.empty()) return false;
  struct stat existing;
  replacing_ = ::stat(target_.c_str(), &existing) == 0;
  if (replacing_ && !S_ISREG(existing.st_mode)) {
    // A folder, device, pipe or socket is never replaced by a file.
    errno = S_ISDIR(existing.st_mode) ? EISDIR : EPERM;
    return false;
  }
  mode_ = replacing_ ? existing.st_mode & 07777 : 0;
  // Staying in the target's folder keeps both names on one file system, which rename requires.
  // Process 42 writes "/d/x" through "/d/x.tmp42".
  std::string temp = target_ + ".tmp" + std::to_string(::getpid());
  if (!file_.Open(temp, File::Mode::kWriteTruncate)) return false;
  // Set only after a successful open, because Abandon deletes whatever temp_ names.
  temp_ = std::move(temp);
  return true;
}

bool FileReplacement::Write(std::string_view data) {
  if (!file_.IsOpen()) {
    errno = EBADF;
    return false;
  }
  if (file_.Write(data.data(), static_cast<int64_t>(data.size()))) return true;
  // This also closes file_, so a later Write or Commit fails with EBADF and cannot put a partial
  // file in place.
  Abandon();
  return false;
}

bool FileReplacement::Commit() {
  if (!file_.IsOpen()) {
    errno = EBADF;
    return false;
  }
  file_.Close();
  // The old mode goes on before the rename, so the target never shows up with the wrong
  // permissions.
  bool ok = !replacing_ || ::chmod(temp_.c_str(), mode_) == 0;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
    // The temporary name is gone now; clearing it makes the destructor's Abandon do nothing.
    temp_.clear();
    return true;
  }
  Abandon();
  return false;
}

void FileReplacement::Abandon() {
  if (temp_.empty()) return;
  // Closing and unlinking can change errno, and the caller needs the error that led here.
  int error = errno;
  file_.Close();
  ::unlink(temp_.c_str());
  temp_.clear();
  errno = error;
}

}  // namespace platform
