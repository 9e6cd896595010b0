// inotify on every folder of some trees (new folders are watched as they
// come), its events written into a change journal: a folder whose names
// changed, a file whose content or stamp did. What inotify cannot see is
// lost for good in the journal: a folder that cannot be watched (its
// watches run out), a tree on a network file system (changed by other
// machines), a tree's own folder gone.
#pragma once

#include <sys/inotify.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "kelpra/index/watch/change_journal.h"

namespace kindex {

class CTreeWatch {
 public:
  explicit CTreeWatch(CChangeJournal& journal);
  ~CTreeWatch();
  CTreeWatch(const CTreeWatch&) = delete;
  CTreeWatch& operator=(const CTreeWatch&) = delete;

  // A folder never watched: the index's own, whose writes are no change.
  void Ignore(const std::string& folder) { ignored_ = folder; }
  // Watches a tree: folder and every folder below it (links are not
  // followed, and hidden folders, which a dive passes over, are not
  // watched). False, with why, when part of it cannot be watched.
  bool Watch(const std::string& folder, std::string& why);
  // What poll waits on for events.
  int Descriptor() const { return fd_; }
  // Reads every waiting event into the journal.
  void TakeEvents();

 private:
  bool WatchFolder(const std::string& folder, std::string& why);
  bool WatchOne(const std::string& folder, std::string& why);
  // A folder moved away: its watches (and those below it) would name it by
  // its old path.
  void Unwatch(const std::string& folder);
  void Take(const inotify_event& event);
  bool Ignored(const std::string& folder) const;

  CChangeJournal& journal_;
  int fd_ = -1;
  std::string ignored_;
  std::unordered_map<int, std::string> folders_;  // watch descriptor -> folder, trailing '/'
  std::unordered_set<int> roots_;                 // the trees' own folders' descriptors
};

}  // namespace kindex
