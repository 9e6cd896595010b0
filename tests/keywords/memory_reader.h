// A CGrepReader over one in-memory file. It hands out blocks the way the
// dive driver reads a plain file: buffer size - 1 bytes a block, every later
// block starting 256 bytes before the end of the previous one, an LF behind
// the valid bytes. It records what the matcher reports.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kelpra/keywords/grep_reader.h"

namespace keywords_test {

struct Hit {
  int64_t offset;
  int length;
  std::string text;  // the bytes at the reported position
  bool operator==(const Hit&) const = default;
};

class MemoryReader : public CGrepReader {
 public:
  explicit MemoryReader(std::string file, int bufferSize = 4096) : file_(std::move(file)), buffer_(bufferSize) {
    block_.bufferSize = bufferSize;
  }

  // Faults to inject: ReadNext number n (from 1) fails; CheckCancel call n
  // (from 1) cancels; the result list refuses the n-th hit.
  int failReadAt = 0;
  int cancelAtCheck = 0;
  int refuseHitAt = 0;
  bool refuseEntry = false;

  const CGrepBlock& Block() const override { return block_; }

  int ReadNext() override {
    ++reads_;
    if (reads_ == failReadAt) return -1;
    int64_t start = 0;
    if (block_.valid > 0) {
      if (block_.valid < block_.bufferSize - 1) return 0;
      start = block_.offset + block_.valid - CGrepBlock::kOverlap;
      block_.scanStart = CGrepBlock::kOverlap;
    }
    int count = static_cast<int>(std::min<int64_t>(block_.bufferSize - 1, static_cast<int64_t>(file_.size()) - start));
    if (count < 1) return 0;
    std::copy_n(file_.data() + start, count, buffer_.data());
    buffer_[count] = '\n';
    block_.bytes = buffer_.data();
    block_.valid = count;
    block_.offset = start;
    return count;
  }

  int CheckCancel() override { return ++checks_ == cancelAtCheck; }

  int BeginFileEntry(int kind) override {
    entryKinds.push_back(kind);
    return refuseEntry ? 0 : 1;
  }
  int AddHit(int64_t offset, int length, const unsigned char* position, int kind) override {
    if (static_cast<int>(hits.size()) + 1 == refuseHitAt) return 0;
    hits.push_back({offset, length, std::string(reinterpret_cast<const char*>(position), length)});
    hitKinds.push_back(kind);
    return 1;
  }
  int SettleFile(int verdict) override {
    settles.push_back(verdict);
    return 1;
  }
  void WithdrawLastProvisionalHit() override {
    ++withdrawals;
    if (!hitKinds.empty() && hitKinds.back() == 2) {
      hits.pop_back();
      hitKinds.pop_back();
    }
  }

  // Whether the file ends up listed: for good at once, or provisionally and
  // kept by the final verdict.
  bool Listed() const {
    if (entryKinds.empty()) return false;
    return entryKinds.back() == 1 || (settles.size() >= 2 && settles.back() == 1);
  }

  std::vector<int64_t> Offsets() const {
    std::vector<int64_t> offsets;
    for (const Hit& hit : hits) offsets.push_back(hit.offset);
    return offsets;
  }

  std::vector<Hit> hits;
  std::vector<int> hitKinds;
  std::vector<int> entryKinds;
  std::vector<int> settles;
  int withdrawals = 0;

 private:
  std::string file_;
  std::vector<unsigned char> buffer_;
  CGrepBlock block_;
  int reads_ = 0;
  int checks_ = 0;
};

}  // namespace keywords_test
