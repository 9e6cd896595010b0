// Most-significant-bit-first reading of a compressed stream, as ARJ packs
// its codes. Bits past the end of the stream read as zero and mark the
// stream as overrun, which a decoder reports as damage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archivers::arj {

// Where the compressed bytes come from: fills up to size bytes, 0 at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual size_t Fetch(uint8_t* buffer, size_t size) = 0;
};

class BitReader {
 public:
  explicit BitReader(ByteSource& source) : source_(source) {}

  // The next count bits (0 to 16) as a number.
  uint32_t Bits(int count) {
    if (count == 0) return 0;
    while (available_ < count) Refill();
    available_ -= count;
    return static_cast<uint32_t>(buffer_ >> available_) & ((1u << count) - 1);
  }
  bool Overrun() const { return overrun_; }

 private:
  void Refill() {
    if (position_ == length_) {
      position_ = 0;
      length_ = source_.Fetch(chunk_, sizeof chunk_);
    }
    uint8_t next = 0;
    if (position_ < length_) {
      next = chunk_[position_++];
    } else {
      overrun_ = true;
    }
    buffer_ = (buffer_ << 8) | next;
    available_ += 8;
  }

  ByteSource& source_;
  uint64_t buffer_ = 0;
  int available_ = 0;
  bool overrun_ = false;
  uint8_t chunk_[4096];
  size_t position_ = 0;
  size_t length_ = 0;
};

}  // namespace archivers::arj
