/*
 * Builds the per-byte table that says what comparison may step over; a double-byte character is
 * registered under its second byte, because Skippable looks leftwards from there.
 */
#include "kelpra/keywords/ignorables.h"

#include "platform/codepage.h"

CIgnorables::CIgnorables(const CIgnoreOptions& options) : ignoreLineBreaks_(options.ignoreLineBreaks) {
  kinds_['\n'] = kinds_['\r'] = kLineBreak;
  if (options.ignoreSpaces) {
    kinds_[' '] = kinds_['\t'] = kSingle;
    if (options.japanese) {
      pairs_.push_back(0x8140);  // full-width space
      kinds_[0x40] |= kPairEnd;
    }
  }
  const CDString& other = options.otherIgnored;
  for (size_t i = 0; i < other.size(); ++i) {
    unsigned char b = other[i];
    if (options.japanese && platform::IsSjisLead(b) && i + 1 < other.size()) {
      pairs_.push_back(static_cast<uint16_t>(b << 8 | other[i + 1]));
      kinds_[other[i + 1]] |= kPairEnd;
      ++i;
    } else if (kinds_[b] != kLineBreak) {
      // LF and CR stay out: ignoreLineBreaks alone decides about them.
      kinds_[b] |= kSingle;
    }
  }
}
