// The IBM extended characters of Shift_JIS (FA40-FC4B) and their EUC-JP
// codes, for the optional gaiji conversion between the two.
#pragma once

#include <cstdint>

namespace tozuri {

struct GaijiPair {
  uint16_t sjis;
  uint16_t euc;  // the two bytes after 0x8F
};

constexpr int kGaijiPairCount = 386;
// Sorted by the EUC code.
extern const GaijiPair kGaijiPairs[kGaijiPairCount];

constexpr uint16_t kSjisGaijiFirst = 0xFA40;
constexpr uint16_t kSjisGaijiLast = 0xFC4B;
// Indexed by the Shift_JIS code minus kSjisGaijiFirst: the two EUC bytes
// (after 0x8F, except for the JIS X 0208 codes 0xA2CC and 0xA2E8), 0 for none.
extern const uint16_t kSjisGaijiToEuc[kSjisGaijiLast - kSjisGaijiFirst + 1];

// The Shift_JIS code of the EUC code 0x8F hi lo, 0 when there is none.
uint16_t GaijiEucToSjis(uint16_t euc);

}  // namespace tozuri
