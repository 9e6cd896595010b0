/*
 * Translates inotify events into entries of a CChangeJournal. Watch walks a tree and fills
 * folders_, which maps a watch descriptor to its folder's path, and roots_, the descriptors of the
 * trees' own folders. TakeEvents drains the queue and hands single events to Take, which joins
 * folder and name into a path, notes it, and keeps folders_ in step as folders come, move away or
 * vanish. Ignore has to come before Watch. Nothing here locks, so the maps must be used by one
 * thread at a time; the journal does its own locking.
 */
#include "kelpra/index/watch/tree_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kindex {
namespace {

// These change a folder's list of names, so Take notes the folder; the content events below are
// noted on the name itself.
constexpr uint32_t kNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kContent = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB;
constexpr uint32_t kSelf = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kWatched = kNames | kContent | kSelf | IN_DONT_FOLLOW | IN_ONLYDIR;

// File systems whose files other machines change, unseen by inotify.
bool OnNetwork(const std::string& folder) {
  struct statfs about {};
  // A folder that cannot be asked counts as local, and the attempt to watch it then decides.
  if (statfs(folder.c_str(), &about) != 0) return false;
  switch (static_cast<unsigned long>(about.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (sshfs and the like)
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
      return true;
    default:
      return false;
  }
}

// The trailing slash lets plain prefix tests stop at whole names: "/a/b/" is no prefix of
// "/a/bc/".
std::string AsFolder(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

}  // namespace

CTreeWatch::CTreeWatch(CChangeJournal& journal) : journal_(journal), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

CTreeWatch::~CTreeWatch() {
  if (fd_ >= 0) close(fd_);
}

bool CTreeWatch::Ignored(const std::string& folder) const {
  if (ignored_.empty()) return false;
  std::string ignored = AsFolder(ignored_);
  return AsFolder(folder).starts_with(ignored);
}

bool CTreeWatch::WatchOne(const std::string& folder, std::string& why) {
  if (Ignored(folder)) return true;
  if (OnNetwork(folder)) {
    why = folder + ": on a network file system, whose changes from other machines no watch sees";
    return false;
  }
  int wd = fd_ < 0 ? -1 : inotify_add_watch(fd_, folder.c_str(), kWatched);
  // A folder this user cannot read holds nothing a dive reads; when that
  // changes, its parent tells (IN_ATTRIB) and it is watched then.
  if (wd < 0 && errno == EACCES) return true;
  if (wd < 0) {
    // Saved before the message is built, since calls made meanwhile may change errno. Without a
    // descriptor no watch was tried, so EMFILE stands for the failed start.
    int error = fd_ < 0 ? EMFILE : errno;
    why = folder + ": cannot be watched (" + std::strerror(error) +
          (error == ENOSPC ? "; raise fs.inotify.max_user_watches" : "") + ")";
    return false;
  }
  // inotify gives a folder it already watches the same descriptor, so watching again only renews
  // the path. Take relies on this when it walks a known folder once more.
  folders_[wd] = AsFolder(folder);
  return true;
}

bool CTreeWatch::WatchFolder(const std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  // Watching comes before listing, here and for each folder below, so a subfolder made in between
  // is found by the walk, told by an event, or both.
  if (!WatchOne(folder, why)) return false;
  std::error_code error;
  bool all = true;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       it != end; it.increment(error)) {
    if (error) {
      why = folder + ": cannot be walked to the end (" + error.message() + ")";
      all = false;
      break;
    }
    std::string name = it->path().filename().string();
    if (name.starts_with('.')) {
      it.disable_recursion_pending();
      continue;
    }
    // Asked before is_directory, which looks through links. A link to a folder is passed over;
    // other links, dangling ones too, are noted, as their targets may lie outside the trees.
    if (it->is_symlink(error)) {
      if (!it->is_directory(error)) journal_.NoteLink(it->path().string());
      continue;
    }
    if (!it->is_directory(error)) continue;
    if (Ignored(it->path().string())) {
      it.disable_recursion_pending();
      continue;
    }
    if (!WatchOne(it->path().string(), why)) {
      all = false;
      break;
    }
  }
  // One unwatched folder is enough for changes to pass unseen, so the journal may not vouch for
  // the trees any more.
  if (!all) journal_.Lose(true);
  return all;
}

// Only folders given here become roots; those that Take adds later go through WatchFolder and do
// not.
bool CTreeWatch::Watch(const std::string& folder, std::string& why) {
  bool all = WatchFolder(folder, why);
  for (const auto& [wd, path] : folders_)
    if (path == AsFolder(folder)) roots_.insert(wd);
  return all;
}

// folder ends in '/', so "/a/b/" leaves "/a/bc/" alone. The descriptors are collected first
// because erasing inside the loop over folders_ would break its iterator.
void CTreeWatch::Unwatch(const std::string& folder) {
  std::vector<int> gone;
  for (const auto& [wd, path] : folders_)
    if (path.starts_with(folder)) gone.push_back(wd);
  for (int wd : gone) {
    inotify_rm_watch(fd_, wd);
    folders_.erase(wd);
  }
}

void CTreeWatch::Take(const inotify_event& event) {
  // Tested before the lookup, as an overflow belongs to no folder. The watches still stand, so the
  // loss is not for good.
  if (event.mask & IN_Q_OVERFLOW) {
    journal_.Lose(false);
    return;
  }
  auto watched = folders_.find(event.wd);
  if (watched == folders_.end()) return;  // a watch taken away, its last events
  const std::string folder = watched->second;
  bool root = roots_.count(event.wd) != 0;
  // The kernel has dropped this watch, for instance because the folder was deleted.
  if (event.mask & IN_IGNORED) {
    folders_.erase(event.wd);
    if (root) journal_.Lose(true);
    return;
  }
  if (event.len == 0 || event.name[0] == 0) {
    // The folder itself: gone or moved is told by its parent's names,
    // except for a tree's own folder, which nothing above watches.
    if ((event.mask & kSelf) && root) journal_.Lose(true);
    if (event.mask & IN_ATTRIB) journal_.Note(folder);
    return;
  }
  if (event.name[0] == '.') return;  // a dive passes over dot names
  std::string path = folder + event.name;
  bool isFolder = (event.mask & IN_ISDIR) != 0;
  if (event.mask & kNames) {
    journal_.Note(folder);
    // A rename inside the trees tells the old name first, then the new one. The old watches are
    // thus gone before WatchFolder adds them under the new path.
    if (isFolder && (event.mask & IN_MOVED_FROM)) Unwatch(path + "/");
    if (isFolder && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
      std::string why;
      // Walks the whole folder, since it may have gained subfolders before its own watch existed.
      WatchFolder(path, why);
    }
    // The event does not say whether the name is a link, so lstat asks. If the name is gone again
    // nothing is added; the folder is already noted.
    struct stat status {};
    if (!isFolder && (event.mask & (IN_CREATE | IN_MOVED_TO)) && lstat(path.c_str(), &status) == 0 &&
        S_ISLNK(status.st_mode))
      journal_.NoteLink(path);
  }
  if (event.mask & kContent) journal_.Note(isFolder ? path + "/" : path);
  // New rights may open a folder that WatchOne passed over with EACCES; for one already watched
  // the walk changes nothing.
  if (isFolder && (event.mask & IN_ATTRIB)) {
    std::string why;
    WatchFolder(path, why);
  }
}

void CTreeWatch::TakeEvents() {
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    ssize_t got = fd_ < 0 ? -1 : read(fd_, buffer, sizeof buffer);
    // The descriptor does not block, so an empty queue ends the loop here, as does a missing
    // descriptor.
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      Take(*event);
    }
  }
}

}  // namespace kindex
