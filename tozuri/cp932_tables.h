// Code page 932 against Unicode as lookup tables, built once from the
// platform's converter so that conversion loops never call it per character.
#pragma once

#include <cstdint>
#include <vector>

namespace tozuri {

class Cp932Tables {
 public:
  static const Cp932Tables& Get();

  // UTF-8 bytes of a Shift_JIS double-byte character, packed as
  // length << 24 | bytes (first byte highest); 0 when it does not convert.
  uint32_t Utf8OfPair(uint8_t lead, uint8_t trail) const {
    int row = leadRow_[lead];
    return row < 0 ? 0 : pairUtf8_[row * 256 + trail];
  }
  // Shift_JIS bytes of a BMP code point: below 0x100 one byte, otherwise
  // lead << 8 | trail; kNoSjis when code page 932 has no such character.
  uint16_t SjisOf(uint16_t codePoint) const { return sjisOf_[codePoint]; }

  static constexpr uint16_t kNoSjis = 0xFFFF;

 private:
  Cp932Tables();
  int8_t leadRow_[256];
  std::vector<uint32_t> pairUtf8_;  // 60 lead rows of 256 trails
  std::vector<uint16_t> sjisOf_;    // 65536 code points
};

// Writes the UTF-8 form of a code point; returns the byte count.
inline int PutUtf8(uint8_t* out, unsigned codePoint) {
  if (codePoint < 0x80) {
    out[0] = static_cast<uint8_t>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | codePoint >> 6);
    out[1] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<uint8_t>(0xE0 | codePoint >> 12);
    out[1] = static_cast<uint8_t>(0x80 | (codePoint >> 6 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<uint8_t>(0xF0 | codePoint >> 18);
  out[1] = static_cast<uint8_t>(0x80 | (codePoint >> 12 & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | (codePoint >> 6 & 0x3F));
  out[3] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
  return 4;
}

}  // namespace tozuri
