// Shift_JIS test text written as UTF-8 in the source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"

namespace keywords_test {

inline std::string Sjis(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// The character code of one Shift_JIS character or half-width pair, first
// byte high.
inline uint16_t CodeOf(std::string_view utf8) {
  std::string bytes = Sjis(utf8);
  uint16_t code = 0;
  for (unsigned char b : bytes) code = static_cast<uint16_t>(code << 8 | b);
  return code;
}

// Whether each byte of a Shift_JIS text begins a character, walked forward
// from its start.
inline std::vector<bool> CharacterStarts(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (size_t i = 0; i < text.size(); i += platform::IsSjisLead(static_cast<unsigned char>(text[i])) ? 2 : 1) {
    starts[i] = true;
  }
  return starts;
}

}  // namespace keywords_test
