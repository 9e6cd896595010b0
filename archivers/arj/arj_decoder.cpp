/*
 * Expands a compressed ARJ member on demand. Decode finishes a pending match first, then asks
 * NextToken for a literal or match, which comes from NextFastToken for method 4 and from
 * NextBlockToken otherwise. Block tokens need the tables that StartBlock reads ahead of them. Emit
 * puts output both in the caller's buffer and in the ring window that later matches copy from. The
 * window, its position and an unfinished match survive between calls, so the caller may ask for
 * pieces of any size.
 */
#include "archivers/arj/arj_decoder.h"

#include <algorithm>

namespace archivers::arj {

namespace {

// A power of two, so that masking with size - 1 wraps positions. The largest distance, 65536,
// masks to position_ itself, which still holds the oldest byte.
constexpr uint32_t kWindowSize = 1u << 16;  // holds every distance a code can name
constexpr int kMinMatch = 3;
constexpr int kCharSymbols = 256 + 256 + 2 - kMinMatch;  // literals and match lengths 3..256
constexpr int kOffsetSymbols = 17;
constexpr int kLengthSymbols = 19;
constexpr int kCharCountBits = 9;
constexpr int kOffsetCountBits = 5;
constexpr int kLengthCountBits = 5;

}  // namespace

ArjDecoder::ArjDecoder(int method, ByteSource& source, uint64_t originalSize)
    : method_(method), bits_(source), remaining_(originalSize), window_(kWindowSize, 0) {}

long ArjDecoder::Decode(uint8_t* out, size_t size) {
  size_t produced = 0;
  while (produced < size && remaining_ > 0) {
    // Bytes are copied singly because a match may overlap its own output: distance 1 and length 5
    // repeats the last byte five times.
    if (matchLeft_ > 0) {
      Emit(window_[matchFrom_], out, produced);
      matchFrom_ = (matchFrom_ + 1) & (kWindowSize - 1);
      --matchLeft_;
      continue;
    }
    Token token;
    if (!NextToken(token)) return -1;
    if (token.length == 0) {
      Emit(static_cast<uint8_t>(token.literal), out, produced);
    } else {
      matchLeft_ = token.length;
      // Unsigned wraparound and the mask carry this past the start of the ring: position 2 minus
      // distance 5 gives 65533.
      matchFrom_ = (position_ - token.distance) & (kWindowSize - 1);
    }
  }
  if (bits_.Overrun()) return -1;
  return static_cast<long>(produced);
}

void ArjDecoder::Emit(uint8_t byte, uint8_t* out, size_t& produced) {
  window_[position_] = byte;
  position_ = (position_ + 1) & (kWindowSize - 1);
  out[produced++] = byte;
  --remaining_;
}

bool ArjDecoder::NextToken(Token& token) {
  bool ok = method_ == 4 ? NextFastToken(token) : NextBlockToken(token);
  return ok && !bits_.Overrun();
}

bool ArjDecoder::NextBlockToken(Token& token) {
  if (blockLeft_ == 0 && !StartBlock()) return false;
  --blockLeft_;
  int symbol = charCode_.Decode(bits_);
  if (symbol < 0) return false;
  if (symbol < 256) {
    token.literal = symbol;
    return true;
  }
  token.length = symbol - 256 + kMinMatch;
  int offsetBits = offsetCode_.Decode(bits_);
  if (offsetBits < 0) return false;
  // The symbol is the offset's bit width, with the top 1 bit implied: width 5 followed by the bits
  // 0110 gives 16 + 6 = 22, hence distance 23.
  uint32_t offset = offsetBits == 0 ? 0 : (1u << (offsetBits - 1)) + bits_.Bits(offsetBits - 1);
  token.distance = offset + 1;
  return true;
}

// Each 1 bit widens the field and adds the value it passes over; a 0 bit
// (or the widest field) ends the prefix, then the field itself follows.
uint32_t ArjDecoder::ReadUnaryWidth(int firstWidth, int stopWidth) {
  // With firstWidth 0 the bits 1, 1, 0 leave plus at 3 and width at 2, so the next two bits name 3
  // to 6; neighbouring widths meet without overlap.
  uint32_t plus = 0;
  uint32_t step = 1u << firstWidth;
  int width = firstWidth;
  for (; width < stopWidth; ++width) {
    if (bits_.Bits(1) == 0) break;
    plus += step;
    step <<= 1;
  }
  return plus + bits_.Bits(width);
}

bool ArjDecoder::NextFastToken(Token& token) {
  uint32_t lengthCode = ReadUnaryWidth(0, 7);
  if (lengthCode == 0) {
    token.literal = static_cast<int>(bits_.Bits(8));
    return true;
  }
  token.length = static_cast<int>(lengthCode) - 1 + kMinMatch;
  token.distance = ReadUnaryWidth(9, 13) + 1;
  return true;
}

bool ArjDecoder::StartBlock() {
  blockLeft_ = bits_.Bits(16);
  if (blockLeft_ == 0) blockLeft_ = 1u << 16;  // the count wraps as a 16-bit number
  // The order is that of the stream, and ReadCharLengths decodes with the lengthCode_ built just
  // before it.
  return ReadPrefixLengths(kLengthSymbols, kLengthCountBits, 3, lengthCode_) && ReadCharLengths() &&
         ReadPrefixLengths(kOffsetSymbols, kOffsetCountBits, -1, offsetCode_);
}

bool ArjDecoder::ReadPrefixLengths(int symbolCount, int countBits, int specialIndex, HuffmanCode& code) {
  int count = static_cast<int>(bits_.Bits(countBits));
  if (count == 0) {
    int symbol = static_cast<int>(bits_.Bits(countBits));
    if (symbol >= symbolCount) return false;
    code.MakeSingle(symbol);
    return true;
  }
  if (count > symbolCount) return false;
  std::array<uint8_t, kLengthSymbols> lengths{};
  int i = 0;
  while (i < count) {
    int length = static_cast<int>(bits_.Bits(3));
    // 7 opens a longer length, raised by one per 1 bit: 111 then 1, 1, 0 gives 9.
    if (length == 7) {
      while (bits_.Bits(1) == 1) {
        if (++length > HuffmanCode::kMaxLength) return false;
      }
    }
    lengths[i++] = static_cast<uint8_t>(length);
    if (i == specialIndex) {
      int zeros = static_cast<int>(bits_.Bits(2));
      if (i + zeros > symbolCount) return false;
      i += zeros;  // lengths are already zero
    }
  }
  return code.Build(lengths.data(), symbolCount);
}

bool ArjDecoder::ReadCharLengths() {
  int count = static_cast<int>(bits_.Bits(kCharCountBits));
  if (count == 0) {
    int symbol = static_cast<int>(bits_.Bits(kCharCountBits));
    if (symbol >= kCharSymbols) return false;
    charCode_.MakeSingle(symbol);
    return true;
  }
  if (count > kCharSymbols) return false;
  std::array<uint8_t, kCharSymbols> lengths{};
  int i = 0;
  while (i < count) {
    int symbol = lengthCode_.Decode(bits_);
    if (symbol < 0) return false;
    if (symbol > 2) {
      lengths[i++] = static_cast<uint8_t>(symbol - 2);
      continue;
    }
    // Symbols 0 to 2 are runs of unused symbols: one, 3 to 18, or 20 to 531. The longest would
    // pass the end of lengths, hence the check below.
    int zeros = symbol == 0 ? 1 : symbol == 1 ? static_cast<int>(bits_.Bits(4)) + 3
                                              : static_cast<int>(bits_.Bits(kCharCountBits)) + 20;
    if (i + zeros > kCharSymbols) return false;
    i += zeros;
  }
  return charCode_.Build(lengths.data(), kCharSymbols);
}

}  // namespace archivers::arj
