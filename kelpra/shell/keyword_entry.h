// What the keyword entry dialog inserts into the keyword being composed:
// the input helper's symbols and references to registered keywords.
#pragma once

#include <array>

#include "kelpra/common/dstring.h"
#include "kelpra/keywords/metachars.h"

struct CHelperButton {
  int slot;
  const char* label;  // UTF-8
};

// The symbol buttons in the order shown: the operators between keywords,
// then the symbols inside a keyword.
inline constexpr std::array<CHelperButton, 6> kBetweenKeywordButtons = {
    {{2, "かつ"}, {5, "以外"}, {3, "または"}, {6, "("}, {7, ")"}, {4, "どちらか"}}};
inline constexpr std::array<CHelperButton, 7> kInsideKeywordButtons = {{{0, "任意文字"},
                                                                        {9, "["},
                                                                        {10, "]"},
                                                                        {1, "任意文字列"},
                                                                        {11, "または"},
                                                                        {8, "ﾌﾟﾚﾌｨｯｸｽ"},
                                                                        {12, "以外"}}};

// The slot's symbol as the helper inserts it: the operators between
// keywords (slots 2 to 7) with a blank on each side, the others as they are.
CDString HelperInsertion(const CMetaChars& metaChars, int slot);
