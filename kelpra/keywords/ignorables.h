// The bytes that comparison may skip inside a match while the keyword
// position stays: line breaks, spaces and TAB, the full-width space, and the
// search method's other ignored characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kelpra/common/dstring.h"

struct CIgnoreOptions {
  bool japanese = true;
  bool ignoreSpaces = false;
  bool ignoreLineBreaks = false;
  CDString otherIgnored;
};

class CIgnorables {
 public:
  CIgnorables() = default;
  explicit CIgnorables(const CIgnoreOptions& options);

  // How many bytes ending at text[i] (b) may be skipped: 0, 1, or 2 for a
  // double-byte character whose first byte is text[i - 1].
  // Whether b may ever be skipped, alone or as a pair's second byte.
  bool MayBeSkipped(unsigned char b) const { return kinds_[b] != 0; }

  int Skippable(const unsigned char* text, ptrdiff_t i, unsigned char b) const {
    uint8_t kind = kinds_[b];
    if (kind == 0) return 0;
    if (kind & kLineBreak) return ignoreLineBreaks_ ? 1 : 0;
    if (kind & kSingle) return 1;
    if (i > 0) {
      for (uint16_t pair : pairs_) {
        if (text[i - 1] == pair >> 8 && b == (pair & 0xFF)) return 2;
      }
    }
    return 0;
  }

 private:
  static constexpr uint8_t kLineBreak = 1;  // LF and CR: skipped or a mismatch
  static constexpr uint8_t kSingle = 2;
  static constexpr uint8_t kPairEnd = 4;

  std::array<uint8_t, 256> kinds_{};
  std::vector<uint16_t> pairs_;  // double-byte characters, first byte high
  bool ignoreLineBreaks_ = false;
};
