#include "platform/run_folder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file.h"

namespace platform {

namespace {

constexpr char kNamePrefix[] = "kelpra-run-";
constexpr char kMarkerName[] = ".kelpra-run";

// The folders the signal handlers and exit remove: a fixed table, so that a
// handler reads it without allocating or locking.
struct Slot {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
constexpr int kSlotCount = 8;
Slot slots[kSlotCount];
std::mutex slotsLock;  // between threads that create and remove; never taken by a handler

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Empties the folder open as fd and closes fd, with calls a signal handler
// may make. Entries are read again from the start until a pass finds none,
// since removing them while reading may hide some.
void RemoveContents(int fd) {
  alignas(8) char buffer[4096];
  for (bool removed = true; removed;) {
    removed = false;
    if (::lseek(fd, 0, SEEK_SET) != 0) break;
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // glibc's dirent64 has the kernel's layout.
        auto* entry = reinterpret_cast<dirent64*>(buffer + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (IsDotOrDotDot(name)) continue;
        if (entry->d_type != DT_DIR && ::unlinkat(fd, name, 0) == 0) {
          removed = true;
          continue;
        }
        int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) RemoveContents(sub);
        if (::unlinkat(fd, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
  }
  ::close(fd);
}

// Removes path, a folder, with everything below it; a link is not followed.
void RemoveFolderTree(const char* path) {
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  RemoveContents(fd);
  ::rmdir(path);
}

void RemoveRegistered() {
  for (Slot& slot : slots)
    if (slot.used.exchange(false)) RemoveFolderTree(slot.path);
}

void OnEndingSignal(int signal) {
  int saved = errno;
  RemoveRegistered();
  errno = saved;
  // Ends as the signal would have ended the process.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Takes the ending signals over where nothing else handles them (a front
// end that catches SIGINT to stop a dive keeps it), and removes at exit.
void InstallCleanupOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : {SIGTERM, SIGHUP, SIGPIPE, SIGINT}) {
      struct sigaction old{};
      if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action{};
      action.sa_handler = OnEndingSignal;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
    std::atexit(RemoveRegistered);
  });
}

// The start time of process pid in clock ticks after boot, or -1 when no
// such process runs: with the pid it names one run, even after the pid is
// given to another process.
long long ProcessStartTime(long long pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%lld/stat", pid);
  std::string stat;
  if (!ReadWholeFile(path, stat)) return -1;
  // The command name may hold blanks and parentheses: fields count from the last ')'.
  size_t field = stat.rfind(')');
  if (field == std::string::npos) return -1;
  for (int i = 2; i < 22 && field != std::string::npos; ++i) field = stat.find(' ', field + 1);
  return field == std::string::npos ? -1 : std::atoll(stat.c_str() + field + 1);
}

std::string MarkerText(long long pid) { return std::to_string(pid) + " " + std::to_string(ProcessStartTime(pid)) + "\n"; }

// Whether the folder at path was made by a run that is gone: it is this
// user's folder, not a link, and its marker names a process that no longer
// runs. Without a marker it may be a run's that is still being made.
bool IsDeadRunFolder(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  std::string marker;
  struct stat markerStat;
  std::string markerPath = path + "/" + kMarkerName;
  if (::lstat(markerPath.c_str(), &markerStat) != 0 || !S_ISREG(markerStat.st_mode)) return false;
  if (!ReadWholeFile(markerPath, marker)) return false;
  long long pid = 0, started = 0;
  if (std::sscanf(marker.c_str(), "%lld %lld", &pid, &started) != 2 || pid <= 0) return false;
  if (pid == ::getpid()) return false;
  return ProcessStartTime(pid) != started;
}

}  // namespace

bool IsRunFolderName(const std::string& name) {
  constexpr size_t prefix = sizeof kNamePrefix - 1;
  if (name.compare(0, prefix, kNamePrefix) != 0) return false;
  size_t dash = name.find('-', prefix);
  if (dash == prefix || dash == std::string::npos || name.size() != dash + 7) return false;
  for (size_t i = prefix; i < dash; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

void RemoveDeadRunFolders(const std::string& parent) {
  DIR* folder = ::opendir(parent.c_str());
  if (!folder) return;
  std::vector<std::string> dead;
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (IsRunFolderName(name) && IsDeadRunFolder(parent + "/" + name)) dead.push_back(parent + "/" + name);
  }
  ::closedir(folder);
  for (const std::string& path : dead) RemoveFolderTree(path.c_str());
}

bool RunFolder::Create(const std::string& parent) {
  Remove();
  RemoveDeadRunFolders(parent);
  std::string path = parent + "/" + kNamePrefix + std::to_string(::getpid()) + "-XXXXXX";
  if (path.size() >= PATH_MAX || !::mkdtemp(path.data())) {
    if (path.size() >= PATH_MAX) errno = ENAMETOOLONG;
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(slotsLock);
    for (int i = 0; i < kSlotCount && slot_ < 0; ++i) {
      if (slots[i].used.load()) continue;
      std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
      slots[i].used.store(true);
      slot_ = i;
    }
  }
  InstallCleanupOnce();
  path_ = path;
  File marker;
  std::string markerPath = path + "/" + kMarkerName;
  std::string text = MarkerText(::getpid());
  if (!marker.Open(markerPath, File::Mode::kWriteTruncate) || !marker.Write(text.data(), static_cast<int64_t>(text.size()))) {
    int error = errno;
    Remove();
    errno = error;
    return false;
  }
  return true;
}

void RunFolder::Remove() {
  if (path_.empty()) return;
  if (slot_ >= 0) {
    std::lock_guard<std::mutex> hold(slotsLock);
    slots[slot_].used.store(false);
    slot_ = -1;
  }
  RemoveFolderTree(path_.c_str());
  path_.clear();
}

}  // namespace platform
