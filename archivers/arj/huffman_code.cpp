/*
 * Builds the tables of a canonical prefix code from its lengths and decodes symbols by walking
 * them one bit at a time.
 */
#include "archivers/arj/huffman_code.h"

namespace archivers::arj {

bool HuffmanCode::Build(const uint8_t* lengths, int count) {
  if (count > kMaxSymbols) return false;
  single_ = -1;
  counts_.fill(0);
  for (int i = 0; i < count; ++i) {
    if (lengths[i] > kMaxLength) return false;
    ++counts_[lengths[i]];
  }
  counts_[0] = 0;
  int left = 1;  // codes still free at the current length
  for (int length = 1; length <= kMaxLength; ++length) {
    // One more bit doubles the free codes: lengths 1, 1, 2 leave 2 - 2 = 0, then 0 - 1 = -1, and
    // are refused.
    left = left * 2 - counts_[length];
    if (left < 0) return false;
  }
  std::array<uint16_t, kMaxLength + 2> offsets{};
  for (int length = 1; length <= kMaxLength; ++length) offsets[length + 1] = offsets[length] + counts_[length];
  for (int i = 0; i < count; ++i)
    if (lengths[i] != 0) symbols_[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
  return true;
}

void HuffmanCode::MakeSingle(int symbol) { single_ = symbol; }

int HuffmanCode::Decode(BitReader& bits) const {
  if (single_ >= 0) return single_;
  int code = 0;
  int first = 0;
  int index = 0;
  for (int length = 1; length <= kMaxLength; ++length) {
    code |= static_cast<int>(bits.Bits(1));
    int count = counts_[length];
    // For lengths 2, 1, 2 symbols_ holds 1, 0, 2. With bits 11 the first bit finds no code; then
    // code 3, first 2 and index 1 give symbols_[2], which is 2.
    if (code - first < count) return symbols_[index + code - first];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

}  // namespace archivers::arj
