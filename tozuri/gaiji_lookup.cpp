/*
 * Binary search over pairs sorted by EUC code; the end is tested first, as it must not be
 * dereferenced.
 */
#include <algorithm>

#include "tozuri/gaiji_table.h"

namespace tozuri {

uint16_t GaijiEucToSjis(uint16_t euc) {
  const GaijiPair* end = kGaijiPairs + kGaijiPairCount;
  const GaijiPair* found = std::lower_bound(kGaijiPairs, end, euc, [](const GaijiPair& pair, uint16_t code) { return pair.euc < code; });
  return found != end && found->euc == euc ? found->sjis : 0;
}

}  // namespace tozuri
