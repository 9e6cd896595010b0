// ASCII letters folded to lower case, the way file names and extensions are
// compared: "A.TXT" is a ".txt" file, while the bytes of other characters
// are compared as they are.
#pragma once

#include <string_view>

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Whether text, its ASCII letters folded, equals lower (given in lower case).
constexpr bool EqualsFoldingAscii(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (LowerAscii(text[i]) != lower[i]) return false;
  return true;
}
