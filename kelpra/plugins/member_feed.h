// CMemberFeed: the members of one found archive for a dive, in archive
// order, from its member source. A small archive is walked on the dive's
// thread. A larger one is walked on a reading thread of its own, which
// opens and decodes ahead while the dive's thread keeps the window's
// events going: a library call that decodes a large block (the first
// 900 KB of a .bz2 as it opens) holds no window. Either way the dive's
// thread gets the same members, and the walk's messages just before the
// member they came before.
#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kelpra/dive/work_area.h"

// What a feed walks.
class CMemberSource {
 public:
  using Messages = std::vector<std::function<void()>>;

  virtual ~CMemberSource() = default;
  // Whether the found file opened as an archive of its kind.
  virtual bool Open() = 0;
  // Puts the next member to search into expansion: false at the end.
  virtual bool Next(CExpansion& expansion) = 0;
  // Called before the source moves to a reading thread: from then on it
  // stops once stop is set, instead of asking the dive, never pumps the
  // window's events, and keeps what it would say to the user in said.
  virtual void MoveOffThread(const std::atomic<bool>& stop, Messages& said) = 0;
};

class CMemberFeed {
 public:
  // Walks source on a reading thread when offThread, else on the caller's.
  CMemberFeed(std::unique_ptr<CMemberSource> source, bool offThread);
  ~CMemberFeed();
  CMemberFeed(const CMemberFeed&) = delete;
  CMemberFeed& operator=(const CMemberFeed&) = delete;

  // Whether the found file opened as an archive of its kind; false also
  // when the dive stopped while it was opened.
  bool Open();
  // The next member: false at the end or when the dive stops.
  bool Next(CExpansion& expansion);

  // Members (and their bytes in memory) the reading thread holds ahead.
  static constexpr size_t kMostAhead = 64;
  static constexpr uint64_t kMostBytesAhead = uint64_t{8} << 20;

 private:
  struct Item {
    CMemberSource::Messages said;  // before the member, or before the end
    bool member = false;           // false: the end
    CExpansion target;
    uint64_t heldBytes = 0;
  };

  void Read();  // the reading thread
  // Waits until ready holds, keeping the window's events going: false when
  // the dive stops first.
  bool WaitUntil(std::unique_lock<std::mutex>& guard, const std::function<bool()>& ready);

  std::unique_ptr<CMemberSource> source_;
  bool offThread_;
  CMemberSource::Messages said_;  // the reading thread's
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::condition_variable ready_;  // an item came, or the open's answer
  std::condition_variable room_;   // an item went, or the feed stops
  bool openAnswered_ = false;
  bool opened_ = false;
  std::deque<Item> items_;
  uint64_t heldBytes_ = 0;
  std::thread reader_;
};
