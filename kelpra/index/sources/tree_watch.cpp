/*
 * Boils raw inotify events down to one answer: something changed and has since gone quiet. Watch
 * walks a tree and has WatchOne add a watch per folder, recorded with its path in folders_.
 * WaitForChange polls in short steps and lets TakeEvents drain the queue, which also looks up a
 * parent's path in folders_ to watch folders that appear later. Ignore has to come before Watch,
 * since the ignored folder is only tested while watches are being added.
 */
#include "kelpra/index/sources/tree_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kindex {
namespace {

constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR;
// The longest single poll, so stop is asked at least about this often and a quiet spell is noticed
// at most about 200 ms late.
constexpr auto kPollStep = std::chrono::milliseconds(200);

}  // namespace

CTreeWatch::CTreeWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

CTreeWatch::~CTreeWatch() {
  if (fd_ >= 0) close(fd_);
}

bool CTreeWatch::Ignored(const std::string& folder) const {
  if (ignored_.empty()) return false;
  // The character after the prefix must be a slash: with /a/index ignored, /a/index/x matches and
  // /a/index2 does not.
  return folder == ignored_ || (folder.starts_with(ignored_) && folder[ignored_.size()] == '/');
}

bool CTreeWatch::WatchOne(const std::string& folder, std::string& why) {
  if (Ignored(folder)) return true;
  int wd = fd_ < 0 ? -1 : inotify_add_watch(fd_, folder.c_str(), kChanges);
  if (wd < 0) {
    why = folder + ": cannot be watched (" + std::strerror(fd_ < 0 ? EMFILE : errno) +
          (errno == ENOSPC ? "; raise fs.inotify.max_user_watches" : "") + ")";
    return false;
  }
  folders_.emplace_back(wd, folder);
  return true;
}

bool CTreeWatch::Watch(const std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  // A folder is watched before its names are listed, so a subfolder made in between is found by
  // the walk or told by an event.
  if (!WatchOne(folder, why)) return false;
  std::error_code error;
  bool all = true;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       it != end; it.increment(error)) {
    if (error) break;
    // is_directory looks through links, so is_symlink has to be asked as well.
    if (!it->is_directory(error) || it->is_symlink(error)) continue;
    if (it->path().filename().string().starts_with('.') || Ignored(it->path().string())) {
      it.disable_recursion_pending();
      continue;
    }
    if (!WatchOne(it->path().string(), why)) {
      all = false;
      if (errno == ENOSPC) break;
    }
  }
  return all;
}

bool CTreeWatch::TakeEvents() {
  // Events are read in place through a cast, hence the alignment.
  alignas(inotify_event) char buffer[16 * 1024];
  bool changed = false;
  for (;;) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return changed;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // len counts the name's padding too: a 16-byte header with len 16 moves on by 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->len > 0 && event->name[0] == '.') continue;
      changed = true;
      if (event->mask & IN_IGNORED) {
        // A folder watched twice has one descriptor but two entries, so all that match go.
        std::erase_if(folders_, [&](const auto& folder) { return folder.first == event->wd; });
        continue;
      }
      // A folder made (or moved in) below a watched one is watched from now on.
      if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
        auto parent = std::find_if(folders_.begin(), folders_.end(), [&](const auto& f) { return f.first == event->wd; });
        std::string why;
        if (parent != folders_.end()) Watch(parent->second + "/" + event->name, why);
      }
    }
  }
}

// longest bounds only the wait for the first change: with settle 2 s and longest 60 s, a lone
// change at 59 s gives true at about 61 s.
bool CTreeWatch::WaitForChange(std::chrono::milliseconds settle, std::chrono::milliseconds longest,
                               const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point end = Clock::now() + longest;
  Clock::time_point lastChange{};
  bool changed = false;
  while (!stop()) {
    Clock::time_point now = Clock::now();
    if (changed && now - lastChange >= settle) return true;
    if (!changed && now >= end) return false;
    pollfd waiting{fd_, POLLIN, 0};
    if (fd_ >= 0 && poll(&waiting, 1, static_cast<int>(kPollStep.count())) > 0 && TakeEvents()) {
      changed = true;
      lastChange = Clock::now();
    } else if (fd_ < 0) {
      // Without a descriptor there is nothing to poll; the sleep keeps the loop from spinning
      // until longest or stop ends it.
      usleep(static_cast<useconds_t>(std::chrono::microseconds(kPollStep).count()));
    }
  }
  return changed;
}

}  // namespace kindex
