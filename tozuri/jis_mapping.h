// The arithmetic mapping between JIS X 0208 row/cell codes and Shift_JIS.
#pragma once

#include <array>
#include <cstdint>

namespace tozuri {

constexpr bool IsJisCode(unsigned code) {
  unsigned lo = code & 0xFF;
  return code >= 0x2121 && code <= 0x7E7E && lo >= 0x21 && lo <= 0x7E;
}

// 0 when code is not a JIS X 0208 code.
constexpr uint16_t JisToSjis(unsigned code) {
  if (!IsJisCode(code)) return 0;
  unsigned hi = code >> 8, lo = code & 0xFF;
  unsigned s1 = ((hi + 1) >> 1) + (hi <= 0x5E ? 0x70 : 0xB0);
  unsigned s2 = (hi & 1) ? lo + (lo >= 0x60 ? 0x20 : 0x1F) : lo + 0x7E;
  return static_cast<uint16_t>(s1 << 8 | s2);
}

// 0 when the result is not a JIS X 0208 code.
constexpr uint16_t SjisToJis(unsigned code) {
  unsigned s1 = code >> 8, s2 = code & 0xFF;
  if (s1 < 0x81 || s1 > 0xFC || (s1 >= 0xA0 && s1 < 0xE0)) return 0;
  unsigned hi = (s1 - (s1 < 0xA0 ? 0x70 : 0xB0)) * 2;
  unsigned lo;
  if (s2 < 0x9F) {
    hi -= 1;
    lo = s2 - (s2 < 0x7F ? 0x1F : 0x20);
  } else {
    lo = s2 - 0x7E;
  }
  unsigned jis = hi << 8 | (lo & 0xFF);
  return IsJisCode(jis) && lo <= 0xFF ? static_cast<uint16_t>(jis) : 0;
}

namespace detail {
constexpr std::array<uint16_t, 94 * 94> MakeJisToSjisTable() {
  std::array<uint16_t, 94 * 94> table{};
  for (unsigned hi = 0; hi < 94; ++hi)
    for (unsigned lo = 0; lo < 94; ++lo) table[hi * 94 + lo] = JisToSjis((hi + 0x21) << 8 | (lo + 0x21));
  return table;
}
inline constexpr std::array<uint16_t, 94 * 94> kJisToSjisTable = MakeJisToSjisTable();
}  // namespace detail

// JisToSjis for a code whose two bytes are both 0x21-0x7E, by table.
inline uint16_t JisToSjisValid(unsigned code) {
  return detail::kJisToSjisTable[((code >> 8) - 0x21) * 94 + ((code & 0xFF) - 0x21)];
}

}  // namespace tozuri
