/*
 * Applies one of two byte tests to a file or to bytes in memory. For a file, the test runs on
 * pieces of at most 256 KB and stops at the first that fails, so no large file is held whole.
 */
#include "kelpra/dive/raw_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file.h"

namespace {

// Whether every piece of the file passes test, reading no further than the
// size the file had when it was opened.
template <typename Test>
bool EveryPiece(const std::string& path, Test test) {
  platform::File file;
  if (!file.Open(path, platform::File::Mode::kReadThrough)) return false;
  int64_t left = file.Size();
  std::vector<unsigned char> piece(256 * 1024);
  while (left > 0) {
    int64_t count = file.Read(piece.data(), std::min<int64_t>(left, static_cast<int64_t>(piece.size())));
    // An error or an early end of the data gives false, so a file that shrank after it was opened
    // does not pass on the part that was read.
    if (count <= 0) return false;
    if (!test(piece.data(), static_cast<size_t>(count))) return false;
    left -= count;
  }
  return left == 0;
}

bool PieceHoldsNoNul(const unsigned char* bytes, size_t size) { return !std::memchr(bytes, 0, size); }

bool PieceIsPlainAscii(const unsigned char* bytes, size_t size) {
  unsigned char other = 0;
  for (size_t i = 0; i < size; ++i) {
    unsigned char b = bytes[i];
    // The subtraction wraps below 0x20, so one comparison covers both ends: 0x1F becomes 0xFF and
    // 0x7F becomes 0x5F, both over 0x5E, while 0x7E gives 0x5E and passes.
    other |= static_cast<unsigned char>(static_cast<unsigned char>(b - 0x20) > 0x5E) & (b != '\t') & (b != '\n') &
             (b != '\r');
  }
  return other == 0;
}

const unsigned char* Bytes(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

}  // namespace

bool FileHoldsNoNul(const std::string& path) { return EveryPiece(path, PieceHoldsNoNul); }
bool FileIsPlainAscii(const std::string& path) { return EveryPiece(path, PieceIsPlainAscii); }
bool BytesHoldNoNul(std::string_view bytes) { return PieceHoldsNoNul(Bytes(bytes), bytes.size()); }
bool BytesArePlainAscii(std::string_view bytes) { return PieceIsPlainAscii(Bytes(bytes), bytes.size()); }
