// The metacharacter set: the 13 symbols of the keyword language, each in a
// fixed slot with a fixed level. The symbols are Shift_JIS text. Stored in
// section FindOption of the settings, keys MetaChar0 to MetaChar12.
#pragma once

#include <array>
#include <string>

#include "kelpra/common/dstring.h"

namespace platform {
class Profile;
}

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
  // Longest symbol of a slot, in characters.
  static constexpr std::array<int, kSlotCount> kMaxChars = {1, 1, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1};
  static constexpr const char* kSection = "FindOption";
  // The help text of slot n is message kFirstHelpMessage + n.
  static constexpr int kFirstHelpMessage = 600;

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

  // ? * && || % ! ( ) \ [ ] | ^
  void SetStandard();
  // ? * AND OR XOR NOT ( ) \ [ ] | ^
  void SetWordStyle();
  // 0 when every slot is valid (the levels are then set to the fixed ones),
  // else 1 + the first invalid slot.
  int Validate();

  // Reads the 13 keys; an invalid set is silently replaced by the standard one.
  void Load(const platform::Profile& profile);
  // Writes the 13 keys; false when a write fails.
  bool Save(const platform::Profile& profile) const;

  static std::string KeyOf(int slot) { return "MetaChar" + std::to_string(slot); }

 private:
  void Set(const std::array<const char*, kSlotCount>& symbols);
  static bool SlotIsValid(int slot, const CDString& symbol);

  std::array<CSymbol, kSlotCount> slots_;
};
