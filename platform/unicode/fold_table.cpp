/*
 * Finds a character's replacements by binary search and returns them as a span into the shared
 * target table, copying nothing.
 */
#include "platform/unicode/fold_table.h"

#include <algorithm>
#include <iterator>

namespace platform::unicode {

namespace {
struct FoldEntry {
  char32_t code;
  uint32_t first;  // index into kFoldTargets
  uint8_t count;
};

#include "platform/unicode/fold_table.inc"
}  // namespace

Fold FoldOf(char32_t code) {
  const auto* end = std::end(kFoldEntries);
  // The search relies on kFoldEntries being in ascending order of code.
  const auto* entry = std::lower_bound(std::begin(kFoldEntries), end, code,
                                       [](const FoldEntry& e, char32_t c) { return e.code < c; });
  if (entry == end || entry->code != code) return {};
  return {true, std::span<const char32_t>(kFoldTargets + entry->first, entry->count)};
}

}  // namespace platform::unicode
