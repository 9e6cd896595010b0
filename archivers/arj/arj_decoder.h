// The ARJ decompressors: methods 1 to 3 (blocks of static prefix codes over
// a sliding window) and method 4 (fixed variable-length codes), producing
// the member's bytes piece by piece.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archivers/arj/bit_reader.h"
#include "archivers/arj/huffman_code.h"

namespace archivers::arj {

class ArjDecoder {
 public:
  // method 1 to 4; originalSize is how many bytes the stream makes.
  ArjDecoder(int method, ByteSource& source, uint64_t originalSize);

  // Places up to size bytes: the count, 0 at the end, -1 when the stream
  // is damaged (no code, a bad table, or the data ran out).
  long Decode(uint8_t* out, size_t size);

 private:
  struct Token {
    int length = 0;      // 0: a literal
    int literal = 0;
    uint32_t distance = 0;
  };

  bool NextToken(Token& token);
  bool NextBlockToken(Token& token);
  bool NextFastToken(Token& token);
  bool StartBlock();
  bool ReadPrefixLengths(int symbolCount, int countBits, int specialIndex, HuffmanCode& code);
  bool ReadCharLengths();
  uint32_t ReadUnaryWidth(int firstWidth, int stopWidth);
  void Emit(uint8_t byte, uint8_t* out, size_t& produced);

  int method_;
  BitReader bits_;
  uint64_t remaining_;
  std::vector<uint8_t> window_;
  uint32_t position_ = 0;
  int matchLeft_ = 0;
  uint32_t matchFrom_ = 0;
  uint32_t blockLeft_ = 0;
  HuffmanCode lengthCode_;  // codes the lengths of the char code
  HuffmanCode charCode_;    // literals and match lengths
  HuffmanCode offsetCode_;  // match distances
};

}  // namespace archivers::arj
