// Where the double-byte characters of a read block begin. A byte outside the
// lead-byte range always ends a character, so the run of lead-range bytes
// right before a byte tells by its length whether that byte is the second
// byte of a character: an odd run ends with a lead byte. Only a run that
// reaches the block's first byte needs to know whether that byte is itself
// a second byte (a later block starts inside the overlap with the one
// before, where a character may straddle its start).
#pragma once

#include <cstddef>

#include "platform/codepage.h"

// Whether text[i] is the second byte of a double-byte character.
inline bool IsSecondByteAt(const unsigned char* text, ptrdiff_t i, bool firstIsSecondByte) {
  ptrdiff_t from = i;
  while (from > 0 && platform::IsSjisLead(text[from - 1])) --from;
  if (from == 0 && firstIsSecondByte) {
    if (i == 0) return true;
    from = 1;  // text[0] ends the character it belongs to
  }
  return (i - from) % 2 == 1;
}
