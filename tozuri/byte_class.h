// The classes of byte values that detection and conversion look at. A byte
// may belong to several classes; a byte of no class is invalid in every code.
#pragma once

#include <array>
#include <cstdint>

namespace tozuri {

enum ByteClass : uint16_t {
  kText = 0x001,       // 00, 09, 0A, 0D, 20-7E
  kJisByte = 0x002,    // 21-7E
  kEucByte = 0x004,    // A1-FE
  kSjisLead = 0x008,   // 81-9F, E0-FC
  kSjisTrail = 0x010,  // 40-7E, 80-FC
  kKana = 0x020,       // A1-DF, half-width katakana
  kControl = 0x040,    // SO, SI, ESC
  kSingleShift = 0x080,  // 8E, 8F
  kUtf8Lead2 = 0x100,  // C0-DF
  kUtf8Lead3 = 0x200,  // E0-EF
  kUtf8Cont = 0x400,   // 80-BF
};

namespace detail {
constexpr uint16_t ClassOf(unsigned b) {
  uint16_t c = 0;
  if (b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0D || (b >= 0x20 && b <= 0x7E)) c |= kText;
  if (b >= 0x21 && b <= 0x7E) c |= kJisByte;
  if (b >= 0xA1 && b <= 0xFE) c |= kEucByte;
  if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) c |= kSjisLead;
  if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) c |= kSjisTrail;
  if (b >= 0xA1 && b <= 0xDF) c |= kKana;
  if (b == 0x0E || b == 0x0F || b == 0x1B) c |= kControl;
  if (b == 0x8E || b == 0x8F) c |= kSingleShift;
  if (b >= 0xC0 && b <= 0xDF) c |= kUtf8Lead2;
  if (b >= 0xE0 && b <= 0xEF) c |= kUtf8Lead3;
  if (b >= 0x80 && b <= 0xBF) c |= kUtf8Cont;
  return c;
}
constexpr std::array<uint16_t, 256> MakeClassTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = ClassOf(b);
  return table;
}
}  // namespace detail

inline constexpr std::array<uint16_t, 256> kByteClass = detail::MakeClassTable();

constexpr bool Is(uint8_t b, uint16_t classes) { return (kByteClass[b] & classes) != 0; }

constexpr uint8_t kSO = 0x0E;
constexpr uint8_t kSI = 0x0F;
constexpr uint8_t kESC = 0x1B;
constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;

}  // namespace tozuri
