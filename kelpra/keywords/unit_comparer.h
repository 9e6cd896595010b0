// Compares a compiled piece right to left against the text of a read block,
// starting at the alignment's end: its forms, ignorable bytes and wildcards.
// This runs once per stop of the skip scan, so it stays inline and never
// allocates.
#pragma once

#include <cstddef>

#include "kelpra/keywords/grep_pattern.h"
#include "kelpra/keywords/ignorables.h"
#include "kelpra/keywords/character_start.h"

struct CCompareOptions {
  bool japanese = true;
  bool ignoreCase = false;
  bool ignoreLineBreaks = false;
  // A match begins where a character begins, never on a second byte.
  bool startOnCharacter = true;
  // The block's first byte is the second byte of a double-byte character.
  bool blockStartsInsideCharacter = false;
};

class CUnitComparer {
 public:
  enum class Result { kMatched, kMismatch, kRanIntoStart };

  struct CState {
    int unit = 0;     // the unit to compare next
    int matched = 0;  // text bytes of this alignment matched so far
    int star = -1;    // the latest any-string wildcard passed, or -1
  };

  CUnitComparer() = default;
  CUnitComparer(const CGrepPattern& pattern, const CCompareOptions& options, const CIgnorables& ignorables)
      : pattern_(&pattern), options_(options), ignorables_(&ignorables) {}

  CState Start() const { return {pattern_->unitCount - 1, 0, -1}; }

  // Compares from text[i] leftwards. On return i is the first byte of the
  // match (state.matched bytes long), the mismatching byte (state.matched
  // bytes matched right of it), or -1 when the alignment reached the block's
  // start with units left.
  Result Compare(const unsigned char* text, ptrdiff_t& i, CState& state) const {
    const CGrepPattern& p = *pattern_;
    for (;;) {
      int u = state.unit;
      int taken = MatchUnit(text, i, u);
      // The first unit would begin the match inside a character: it does
      // not match there, and the rules below decide as on any other byte.
      if (taken != 0 && u == 0 && BeginsInsideCharacter(text, i - (taken - 1))) taken = 0;
      if (taken != 0) {
        state.matched += taken;
        if (u == 0) {
          i -= taken - 1;
          return Result::kMatched;
        }
        state.unit = u - 1;
      } else if ((taken = ignorables_->Skippable(text, i, text[i])) != 0) {
        state.matched += taken;  // the keyword position stays
      } else if (p.IsAnyString(u)) {
        if (u == 0) {  // the star matches nothing
          if (BeginsInsideCharacter(text, i + 1)) return Result::kMismatch;
          i += 1;
          return Result::kMatched;
        }
        // Before any byte is matched the star is a trailing one: it matches
        // nothing and is forgotten.
        state.star = state.matched == 0 ? -1 : u;
        state.unit = u - 1;
        continue;  // b is not consumed
      } else if (p.IsAnyOneChar(u) && !(u == 0 && !options_.japanese && BeginsInsideCharacter(text, i))) {
        // In a Japanese method the wildcard takes a whole double-byte
        // character: on its second byte the unit stays for the first.
        taken = 1;
        state.matched += 1;
        if (!(options_.japanese && IsSecondByte(text, i))) {
          if (u == 0) return Result::kMatched;
          state.unit = u - 1;
        }
      } else if (state.star >= 0 && (options_.ignoreLineBreaks || text[i] != '\n')) {
        // The star takes b; comparison starts again left of it.
        taken = 1;
        state.matched += 1;
        state.unit = state.star - 1;
      } else {
        return Result::kMismatch;
      }
      i -= taken;
      if (i < 0) return Result::kRanIntoStart;
    }
  }

  // Bytes that unit u takes when it matches at text[i]: 0 (no match), 1, or
  // 2 for a two-byte form whose first byte is text[i - 1].
  int MatchUnit(const unsigned char* text, ptrdiff_t i, int u) const {
    const CGrepPattern& p = *pattern_;
    unsigned char b = text[i];
    if (p.marks[u] != 0) {
      if (p.IsWildcard(u)) return 0;
      if (b == '\n') return i > 0 && text[i - 1] == '\r' ? 2 : 1;  // the line-break unit
    }
    if (p.rowCount == CGrepPattern::kOrdinaryRows) {
      return b == p.Form(0, u) || (options_.ignoreCase && b == p.Form(1, u)) ? 1 : 0;
    }
    for (int row = 0; row < CGrepPattern::kFoldingRows; ++row) {
      uint16_t form = p.Form(row, u);
      if (form == 0) continue;
      if (!IsTwoByteForm(form)) {
        if (b == form) return 1;
      } else if (i > 0 && b == SecondByteOf(form) && text[i - 1] == FirstByteOf(form)) {
        return 2;
      }
    }
    return 0;
  }

 private:
  bool IsSecondByte(const unsigned char* text, ptrdiff_t i) const {
    return IsSecondByteAt(text, i, options_.blockStartsInsideCharacter);
  }
  // Paid only where a match is complete but for its first byte.
  bool BeginsInsideCharacter(const unsigned char* text, ptrdiff_t first) const {
    return options_.startOnCharacter && IsSecondByte(text, first);
  }

  const CGrepPattern* pattern_ = nullptr;
  CCompareOptions options_;
  const CIgnorables* ignorables_ = nullptr;
};
