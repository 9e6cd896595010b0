// The decoded form of a search method's attribute string: the kind
// character, eight option flags and the other characters to ignore.
#pragma once

#include <array>

#include "kelpra/common/dstring.h"

struct CSearchMethodRecord {
  // Attribute positions 1-8 of the attribute string.
  enum Position {
    kIgnoreCase = 1,
    kIgnoreWidth = 2,
    kKatakanaVariants = 3,
    kWholeWord = 4,
    kIgnoreSpaces = 5,
    kIgnoreTab = 6,
    kIgnoreLineBreaks = 7,
    kNonBreaking = 8,
  };
  static constexpr char kJapanese = '1';
  static constexpr char kEnglish = '0';
  static constexpr size_t kFlagCount = 8;

  char kind = kJapanese;
  std::array<int, kFlagCount> flags{};
  CDString otherIgnored;

  bool Flag(Position position) const { return flags[position - 1] != 0; }
  bool IsJapanese() const { return kind == kJapanese; }

  // Takes an attribute string apart; one shorter than the kind and the eight
  // flags leaves the record as it was.
  void Decode(const CDString& attributes);
  CDString Encode() const;
};
