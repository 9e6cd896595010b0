// The characters of a Shift_JIS text as the index keeps them: each folded to
// the one form that every search method's comparison takes it for (full
// width, lower case, a half-width kana and its sound mark as one voiced
// kana), with the characters some method may skip inside a match (spaces,
// TAB, the full-width space, line breaks) left out. A keyword folded the
// same way is then a run of the folded text wherever a dive can find it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kindex {

// A character code: a byte below 0x100, else first byte high.
using FoldedChar = uint16_t;

std::vector<FoldedChar> FoldText(std::string_view sjis);

}  // namespace kindex
