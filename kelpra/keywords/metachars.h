// The metacharacter set: the 13 symbols of the keyword language, each in a
// fixed slot with a fixed level. This is the plain record the matcher reads;
// the symbols are Shift_JIS text.
#pragma once

#include <array>

#include "kelpra/common/dstring.h"

class CMetaChars {
 public:
  enum Slot {
    kAnyOneChar = 0,
    kAnyString = 1,
    kAnd = 2,
    kOr = 3,
    kExclusiveOr = 4,
    kNot = 5,
    kOpenParen = 6,
    kCloseParen = 7,
    kEscape = 8,
    kOpenBlock = 9,
    kCloseBlock = 10,
    kAlternative = 11,
    kExcept = 12,
  };
  static constexpr int kSlotCount = 13;

  // Recognition level of a slot's symbol: 0 inside a keyword piece, 1 between
  // keywords, 2 inside a keyword.
  static constexpr std::array<int, kSlotCount> kLevels = {0, 0, 1, 1, 1, 1, 1, 1, 0, 2, 2, 2, 2};

  struct CSymbol {
    CDString text;
    int level = 0;
  };

  // The standard symbols.
  CMetaChars();

  const CSymbol& operator[](int slot) const { return slots_[slot]; }
  CSymbol& operator[](int slot) { return slots_[slot]; }

  const CDString& AnyOneChar() const { return slots_[kAnyOneChar].text; }
  const CDString& AnyString() const { return slots_[kAnyString].text; }
  const CDString& Not() const { return slots_[kNot].text; }
  const CDString& Escape() const { return slots_[kEscape].text; }

 private:
  std::array<CSymbol, kSlotCount> slots_;
};
