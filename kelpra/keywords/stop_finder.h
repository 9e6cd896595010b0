// Finds where the right-to-left scan must compare: the next byte whose skip
// entry is 0 and at which a match may end. A short set of such bytes is
// searched 32 bytes at a time; otherwise the cursor moves by the skip
// table's jumps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kelpra/keywords/skip_table.h"

class CStopFinder {
 public:
  CStopFinder() = default;
  // Keeps a pointer to the table, which must outlive the finder and not
  // change behind it.
  explicit CStopFinder(const CSkipTable& skip);

  // A position from i on, below limit, whose byte stops the scan, with no
  // match ending between i and it; limit or more when there is none.
  ptrdiff_t Next(const unsigned char* text, ptrdiff_t i, ptrdiff_t limit) const;

  // Whether stops are searched in vector steps, which pass no stopping byte
  // where a match may end, rather than by the table's jumps.
  bool Vectored() const { return lanes_ != 0; }

 private:
  static constexpr int kMaxStopBytes = 8;

  const uint8_t* skip_ = nullptr;
  // The stopping bytes, the set padded by repeating its first byte to
  // lanes_ (1, 2, 4 or 8) entries; 0 when the set is too large.
  int lanes_ = 0;
  std::array<uint8_t, kMaxStopBytes> stops_{};
};
