/*
 * Hands a dive the members of a CMemberSource one by one, either by calling the source directly or
 * from a queue that a reading thread fills. Off the dive's thread, Open starts Read, which answers
 * the open first and then pushes items until the end item or a stop; Next takes them from the
 * front. lock_ guards the queue, heldBytes_ and the open's answer, while the source and said_
 * belong to the reading thread once it runs. Open must have returned true before Next is called.
 */
#include "kelpra/plugins/member_feed.h"

#include <chrono>

#include "kelpra/common/dive_state.h"
#include "kelpra/plugins/dll_arc.h"

namespace {

// The dive's thread looks at the window's events this often while it waits.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

// What CMemberWalk::Next puts into an expansion.
void TakeTarget(CExpansion& to, CExpansion&& from) {
  to.ClearTarget();
  to.extracted = from.extracted;
  to.displayChain = std::move(from.displayChain);
  to.currentFile = std::move(from.currentFile);
  to.memberData = std::move(from.memberData);
  to.bytes = std::move(from.bytes);
}

}  // namespace

CMemberFeed::CMemberFeed(std::unique_ptr<CMemberSource> source, bool offThread)
    : source_(std::move(source)), offThread_(offThread) {}

CMemberFeed::~CMemberFeed() {
  {
    // Set under the lock, so the reading thread cannot miss the notify between testing stop_ and
    // going to sleep.
    std::lock_guard<std::mutex> guard(lock_);
    stop_.store(true, std::memory_order_relaxed);
  }
  room_.notify_all();
  // The source is closed after its last library call has returned.
  if (reader_.joinable()) reader_.join();
}

bool CMemberFeed::Open() {
  if (!offThread_) return source_->Open();
  // Must come before the thread starts, so the source already has stop_ and said_ at its first
  // read.
  source_->MoveOffThread(stop_, said_);
  reader_ = std::thread([this] { Read(); });
  std::unique_lock<std::mutex> guard(lock_);
  return WaitUntil(guard, [this] { return openAnswered_; }) && opened_;
}

bool CMemberFeed::Next(CExpansion& expansion) {
  // The window's events go on between members too: an archive of many
  // small ones is read in one go.
  if (CDLLArc::PumpWhileExtracting(this)) return false;
  if (!offThread_) return source_->Next(expansion);
  Item item;
  {
    std::unique_lock<std::mutex> guard(lock_);
    if (!WaitUntil(guard, [this] { return !items_.empty(); })) return false;
    item = std::move(items_.front());
    items_.pop_front();
    heldBytes_ -= item.heldBytes;
  }
  room_.notify_one();
  for (const auto& say : item.said) say();
  if (!item.member) return false;
  TakeTarget(expansion, std::move(item.target));
  return true;
}

bool CMemberFeed::WaitUntil(std::unique_lock<std::mutex>& guard, const std::function<bool()>& ready) {
  while (!ready_.wait_for(guard, kPumpInterval, ready)) {
    // Unlocked while events are handled, so the reading thread can queue an item meanwhile.
    guard.unlock();
    bool stop = CDLLArc::PumpWhileExtracting(this) != 0;
    guard.lock();
    if (stop) {
      stop_.store(true, std::memory_order_relaxed);
      room_.notify_all();
      return false;
    }
  }
  return true;
}

void CMemberFeed::Read() {
  bool opened = source_->Open();
  {
    std::lock_guard<std::mutex> guard(lock_);
    openAnswered_ = true;
    opened_ = opened;
  }
  ready_.notify_one();
  if (!opened) return;
  for (bool member = true; member;) {
    Item item;
    item.member = member = source_->Next(item.target);
    item.said = std::move(said_);
    said_.clear();
    const CMemberBytes* bytes = item.target.bytes.get();
    // A spilled member counts as 0, since its bytes are not in memory.
    item.heldBytes = bytes && !bytes->Spilled() ? bytes->Size() : 0;
    std::unique_lock<std::mutex> guard(lock_);
    // The bound is tested before the item is added, so one item may overshoot it: with 7 MiB held,
    // a 5 MiB member still goes in and makes 12 MiB. A member larger than the whole bound
    // therefore cannot block forever.
    room_.wait(guard, [this] {
      return stop_.load(std::memory_order_relaxed) || (items_.size() < kMostAhead && heldBytes_ < kMostBytesAhead);
    });
    if (stop_.load(std::memory_order_relaxed)) return;
    heldBytes_ += item.heldBytes;
    items_.push_back(std::move(item));
    ready_.notify_one();
  }
}
