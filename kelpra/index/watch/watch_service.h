// The watch at work for an index: on a thread of its own it reads the tree
// watch's events into the journal as they come (so that none are lost
// while the index is refreshed) and answers the dives' questions on the
// index's socket.
#pragma once

#include <string>
#include <thread>

#include "kelpra/index/watch/change_journal.h"
#include "kelpra/index/watch/tree_watch.h"

namespace kindex {

class CWatchService {
 public:
  // watch: already watching its trees; from now on used by the thread only.
  CWatchService(CTreeWatch& watch, CChangeJournal& journal) : watch_(watch), journal_(journal) {}
  ~CWatchService();
  CWatchService(const CWatchService&) = delete;
  CWatchService& operator=(const CWatchService&) = delete;

  // Starts reading events and answering at the index folder's socket.
  // False, with why, when another watch keeps the index; why also tells
  // when the socket cannot be made, so that dives go by the stamps.
  bool Start(const std::string& indexFolder, std::string& why);

 private:
  void Run();
  void Answer();
  bool Listen(const std::string& path, std::string& why);

  CTreeWatch& watch_;
  CChangeJournal& journal_;
  std::string socketPath_;
  int listen_ = -1;
  bool taken_ = false;  // another watch answers at the socket
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace kindex
