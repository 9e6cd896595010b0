#include "kelpra/keywords/metachars.h"

namespace {
constexpr std::array<const char*, CMetaChars::kSlotCount> kStandardSymbols = {
    "?", "*", "&&", "||", "%", "!", "(", ")", "\\", "[", "]", "|", "^"};
}

CMetaChars::CMetaChars() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    slots_[slot] = {CDString(kStandardSymbols[slot]), kLevels[slot]};
  }
}
