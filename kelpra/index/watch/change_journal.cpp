/*
 * Numbers each changed path and each loss from one counter, so that a refresh can tell what came
 * before it began from what came while it ran. A refresh calls Take, then Settled when it was
 * committed or Unsettled when it failed. Suspects answers from the same record without using it
 * up, and only while vouching_ is set, which takes a settled whole refresh. One mutex guards all
 * the state that changes.
 */
#include "kelpra/index/watch/change_journal.h"

#include <algorithm>

namespace kindex {
namespace {

// A tree with a trailing slash covers itself and all below it, a file only itself: "/a/" covers
// "/a/x", "/a" does not. tree must not be empty, as back() reads its last character.
bool Covers(const std::string& tree, const std::string& path) {
  return tree.back() == '/' ? path.starts_with(tree) : path == tree;
}

// The part of area that a change of path touches: path itself when it lies
// in area, the area path when path is a folder holding it.
std::optional<std::string> Touched(const std::string& path, const std::string& area) {
  if (Covers(area, path)) return path;
  // With area "/a/b/", a change of "/a/" gives "/a/b/", since b may be among the names that came
  // or went.
  if (path.back() == '/' && area.starts_with(path)) return area;
  return std::nullopt;
}

}  // namespace

// The caller holds mutex_. A path noted again gets a later number: taken at 5 and noted again at
// 6, it outlives Settled.
void CChangeJournal::NoteLocked(const std::string& path) {
  changed_[path] = ++sequence_;
  Clock::time_point now = Clock::now();
  if (!pending_.any) pending_.first = now;
  pending_.any = true;
  pending_.last = now;
}

void CChangeJournal::Note(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    NoteLocked(path);
  }
  news_.notify_all();
}

// Takes no number and wakes nobody; Settled clears only changed_, so the link is in every later
// list.
void CChangeJournal::NoteLink(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  links_.insert(path);
}

void CChangeJournal::Lose(bool forGood) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    vouching_ = false;
    lost_ = true;
    lostForGood_ = lostForGood_ || forGood;
    lostAt_ = ++sequence_;
    Clock::time_point now = Clock::now();
    if (!pending_.any) pending_.first = now;
    pending_.any = pending_.whole = true;
    pending_.last = now;
  }
  news_.notify_all();
}

CChangeJournal::CTaken CChangeJournal::Take(bool whole) {
  std::lock_guard<std::mutex> lock(mutex_);
  CTaken taken;
  taken.upTo = sequence_;
  taken.whole = whole || lost_;
  if (!taken.whole) taken.paths = Within(trees_);
  // Only the pending marks are reset. changed_ stays until Settled, so Suspects still names these
  // paths while the refresh runs.
  pending_ = CPending{};
  return taken;
}

void CChangeJournal::Settled(const CTaken& taken) {
  std::lock_guard<std::mutex> lock(mutex_);
  // What was noted while it ran stays to be looked at.
  std::erase_if(changed_, [&](const auto& entry) { return entry.second <= taken.upTo; });
  if (!taken.whole) return;
  // A whole refresh vouches for everything that changed before it began.
  if (lost_ && lostAt_ <= taken.upTo) lost_ = false;
  // A loss during the refresh has a number above upTo, so lost_ stays set and nothing is vouched
  // for: begun at 8, lost at 9.
  vouching_ = !lost_ && !lostForGood_;
}

// Take left changed_ alone, so only the pending marks have to be set again.
void CChangeJournal::Unsettled(const CTaken& taken) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Clock::time_point now = Clock::now();
    if (!pending_.any) pending_.first = now;
    pending_.any = true;
    pending_.whole = pending_.whole || taken.whole;
    pending_.last = now;
  }
  news_.notify_all();
}

CChangeJournal::CPending CChangeJournal::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_;
}

void CChangeJournal::WaitForNews(Clock::duration wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Read under the lock, so only what is noted after this point ends the wait; earlier changes
  // show in Pending.
  uint64_t seen = sequence_;
  news_.wait_for(lock, wait, [&] { return sequence_ != seen; });
}

std::optional<std::vector<std::string>> CChangeJournal::Suspects(const std::vector<std::string>& area) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!vouching_) return std::nullopt;
  for (const std::string& path : area)
    if (path.empty() || std::none_of(trees_.begin(), trees_.end(), [&](const std::string& tree) { return Covers(tree, path); }))
      return std::nullopt;
  return Within(area);
}

// The caller holds mutex_. The set merges parts touched more than once and returns them sorted.
std::vector<std::string> CChangeJournal::Within(const std::vector<std::string>& area) const {
  std::set<std::string> touched;
  auto add = [&](const std::string& path) {
    for (const std::string& part : area)
      if (std::optional<std::string> in = Touched(path, part)) touched.insert(*in);
  };
  for (const auto& [path, noted] : changed_) add(path);
  for (const std::string& link : links_) add(link);
  return std::vector<std::string>(touched.begin(), touched.end());
}

}  // namespace kindex
