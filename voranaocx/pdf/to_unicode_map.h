// A font's ToUnicode CMap: the Unicode text of each one-byte or two-byte
// code, from its bfchar and bfrange sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace voranaocx::pdf {

class ToUnicodeMap {
 public:
  explicit ToUnicodeMap(std::string_view cmap);

  // The first UTF-16 unit a code maps to, or 0 when it has no mapping.
  uint16_t Lookup(uint32_t code, int bytes) const;
  // All UTF-16 units of a code's destination (a ligature glyph often maps to
  // its letters); empty when it has no mapping.
  std::u16string Text(uint32_t code, int bytes) const;

 private:
  void Set(uint32_t code, int bytes, std::u16string_view units);
  std::vector<uint16_t>& TableFor(int bytes);

  std::vector<uint16_t> oneByte_;
  std::vector<uint16_t> twoByte_;
  std::unordered_map<uint32_t, std::u16string> longer_;  // destinations of more than one unit
};

}  // namespace voranaocx::pdf
