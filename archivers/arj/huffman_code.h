// A canonical prefix code given by its code lengths: shorter codes first,
// equal lengths in symbol order, as ARJ's tables are laid out.
#pragma once

#include <array>
#include <cstdint>

#include "archivers/arj/bit_reader.h"

namespace archivers::arj {

class HuffmanCode {
 public:
  static constexpr int kMaxSymbols = 512;
  static constexpr int kMaxLength = 16;

  // False when a length exceeds 16 or the lengths promise more codes than
  // fit (a damaged table). An incomplete code is accepted; its missing
  // codes decode as damage.
  bool Build(const uint8_t* lengths, int count);
  // Every read yields symbol without consuming a bit.
  void MakeSingle(int symbol);
  // The next symbol, or -1 when the bits form no code.
  int Decode(BitReader& bits) const;

 private:
  int single_ = -1;
  std::array<uint16_t, kMaxLength + 1> counts_{};
  std::array<uint16_t, kMaxSymbols> symbols_{};
};

}  // namespace archivers::arj
