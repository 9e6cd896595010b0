/*
 * Finds width partners in the included tables: by index for a single byte, by search for a
 * double-byte code. 0 means no partner.
 */
#include "kelpra/keywords/char_forms.h"

#include <algorithm>
#include <iterator>

namespace charforms {
namespace {

struct CWidthFoldPair {
  uint16_t full;
  uint16_t half;
};

#include "kelpra/keywords/width_fold_table.inc"

}  // namespace

uint16_t FullWidthOf(unsigned char b) { return kHalfToFull[b]; }

// The binary search needs kFullToHalf in ascending order of full.
uint16_t HalfWidthOf(uint16_t code) {
  auto found = std::lower_bound(std::begin(kFullToHalf), std::end(kFullToHalf), code,
                                [](const CWidthFoldPair& pair, uint16_t key) { return pair.full < key; });
  return found != std::end(kFullToHalf) && found->full == code ? found->half : 0;
}

// The table is ordered by full, not by half, so this direction has to scan it.
uint16_t FullWidthOfPair(uint16_t pair) {
  auto found = std::find_if(std::begin(kFullToHalf), std::end(kFullToHalf),
                            [pair](const CWidthFoldPair& entry) { return entry.half == pair; });
  return found != std::end(kFullToHalf) ? found->full : 0;
}

}  // namespace charforms
