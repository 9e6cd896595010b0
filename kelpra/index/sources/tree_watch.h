// Tells when something changed under some folders, for a server that keeps
// its index fresh: inotify on every folder of the trees (new folders are
// watched as they come). Where inotify cannot follow (its watches run out,
// or a network file system changes behind it) a refresh on a schedule
// covers it: WaitForChange also ends when the schedule says so.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kindex {

class CTreeWatch {
 public:
  CTreeWatch();
  ~CTreeWatch();
  CTreeWatch(const CTreeWatch&) = delete;
  CTreeWatch& operator=(const CTreeWatch&) = delete;

  // A folder never watched: the index's own, whose writes are no change.
  void Ignore(const std::string& folder) { ignored_ = folder; }
  // Watches folder and every folder below it (links are not followed, and
  // hidden folders, which a dive passes over, are not watched).
  // False, with why, when part of it cannot be watched: the schedule then
  // is all there is.
  bool Watch(const std::string& folder, std::string& why);
  // Returns once something changed and then nothing more for settle, or
  // once longest has passed, or when stop says so (asked a few times a
  // second). True when a change was seen.
  bool WaitForChange(std::chrono::milliseconds settle, std::chrono::milliseconds longest,
                     const std::function<bool()>& stop);

 private:
  bool WatchOne(const std::string& folder, std::string& why);
  // Reads the waiting events: true when one was a change.
  bool TakeEvents();

  bool Ignored(const std::string& folder) const;

  int fd_ = -1;
  std::string ignored_;
  std::vector<std::pair<int, std::string>> folders_;  // watch descriptor, folder
};

}  // namespace kindex
