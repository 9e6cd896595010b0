// What changed under the watched trees since the index's last refresh, as
// the watch saw it: the paths a refresh, or a dive, must look at again,
// and whether the watch can vouch that nothing else changed. It vouches
// only once a whole refresh that began after the trees were watched has
// ended, and no longer once events were lost. Shared by the thread that
// reads the watch's events and the one that refreshes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kindex {

class CChangeJournal {
 public:
  using Clock = std::chrono::steady_clock;

  // trees: the watched folders (trailing '/') and files.
  explicit CChangeJournal(std::vector<std::string> trees) : trees_(std::move(trees)) {}

  // A file whose content or stamp changed, or a folder (trailing '/') in
  // which names came, went or were renamed.
  void Note(const std::string& path);
  // A link to a file: what it leads to may change where nothing is
  // watched, so it is looked at again every time.
  void NoteLink(const std::string& path);
  // Events were lost: nothing is vouched for until the next whole refresh.
  // For good: part of the trees cannot be watched at all.
  void Lose(bool forGood);

  // What a refresh that begins now looks at: everything (whole) when asked
  // or when events were lost, else the paths noted so far and the links,
  // as far as they lie in the trees.
  struct CTaken {
    uint64_t upTo = 0;
    bool whole = false;
    std::vector<std::string> paths;
  };
  CTaken Take(bool whole);
  // The refresh of taken has been committed: what it looked at is fresh.
  void Settled(const CTaken& taken);
  // The refresh of taken failed: what it was to look at waits for the next.
  void Unsettled(const CTaken& taken);

  // Changes waiting for a refresh: since when, the latest, and whether the
  // next refresh must be whole.
  struct CPending {
    bool any = false;
    bool whole = false;
    Clock::time_point first, last;
  };
  CPending Pending() const;
  // Returns when something is noted or lost, or after at most wait.
  void WaitForNews(Clock::duration wait);

  // The paths of area (folders with '/', files) a dive must look at again,
  // or nothing when the watch cannot vouch for the whole area.
  std::optional<std::vector<std::string>> Suspects(const std::vector<std::string>& area) const;

 private:
  void NoteLocked(const std::string& path);
  // The noted paths and links, as far as they touch area.
  std::vector<std::string> Within(const std::vector<std::string>& area) const;

  mutable std::mutex mutex_;
  std::condition_variable news_;
  const std::vector<std::string> trees_;
  std::map<std::string, uint64_t> changed_;  // path -> when it was noted
  std::set<std::string> links_;
  uint64_t sequence_ = 0;
  bool vouching_ = false;
  bool lost_ = false;
  bool lostForGood_ = false;
  uint64_t lostAt_ = 0;
  CPending pending_;
};

}  // namespace kindex
