// Decides the code of undecided input from the points that each byte sequence
// earns for JIS, EUC, Shift_JIS and UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tozuri/options.h"

namespace tozuri {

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

  // The decision when input ends undecided: the best score, ties going to
  // Shift_JIS, EUC, JIS, UTF-8 in this order; kAscii when all are 0.
  int BestCode() const;

  // In the order JIS, EUC, Shift_JIS, UTF-8.
  const int32_t* scores() const { return scores_; }

 private:
  bool Exceeds(int index) const;

  int32_t scores_[4] = {};
  int32_t threshold_ = kMinThreshold;
};

// Scores as percentages of the largest (all 0 when every score is 0).
void ScoresToPercent(const int32_t* scores, int32_t* percent);

}  // namespace tozuri
