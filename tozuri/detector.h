// Decides the code of undecided input from the points that each byte sequence
// earns for JIS, EUC, Shift_JIS and UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tozuri/options.h"

namespace tozuri {

// Follows whether every byte so far belongs to a well-formed UTF-8 sequence
// (no overlong form, no surrogate, nothing beyond U+10FFFF).
class Utf8Validity {
 public:
  void Reset() { *this = Utf8Validity(); }
  void Feed(uint8_t b);
  // A byte below 0x80 ends any sequence.
  void FeedAscii() { valid_ = valid_ && pending_ == 0; }
  bool Valid() const { return valid_; }
  // Valid, with at least one sequence of more than one byte.
  bool HoldsMultiByte() const { return valid_ && multiByte_; }

 private:
  bool valid_ = true;
  bool multiByte_ = false;
  int pending_ = 0;                // continuation bytes still to come
  uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next one
};

class Detector {
 public:
  static constexpr int kMinThreshold = 256;

  void Reset();
  // Recomputed from each fill of the window while nothing was delivered.
  void SetThresholdFromFill(size_t bytesRead);

  // Scores the sequence at p (p[1] and p[2] must be readable); sets
  // *consumed to the bytes that earned points (at least 1). Returns the code
  // decided by this step, or kAscii while still undecided.
  int Step(const uint8_t* p, int* consumed);
  // Text bytes, and bytes of no class, passed between steps.
  void PassText() { utf8_.FeedAscii(); }
  void PassInvalid(uint8_t b) { utf8_.Feed(b); }

  // The decision when input ends undecided: UTF-8 for text that is valid
  // UTF-8 with multi-byte sequences; otherwise the best score, ties going
  // to Shift_JIS, EUC, JIS, UTF-8 in this order; kAscii when all are 0.
  int BestCode() const;

  // In the order JIS, EUC, Shift_JIS, UTF-8.
  const int32_t* scores() const { return scores_; }

 private:
  bool Exceeds(int index) const;

  int32_t scores_[4] = {};
  int32_t threshold_ = kMinThreshold;
  Utf8Validity utf8_;
};

// Scores as percentages of the largest (all 0 when every score is 0).
void ScoresToPercent(const int32_t* scores, int32_t* percent);

}  // namespace tozuri
