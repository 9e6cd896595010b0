/*
 * Turns a metacharacter slot into the text to insert; an unknown slot yields empty text.
 */
#include "kelpra/shell/keyword_entry.h"

CDString HelperInsertion(const CMetaChars& metaChars, int slot) {
  if (slot < 0 || slot >= CMetaChars::kSlotCount) return {};
  const CDString& symbol = metaChars[slot].text;
  if (slot < 2 || slot > 7) return symbol;
  return CDString(" " + symbol.str() + " ");
}
