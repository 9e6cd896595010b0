// MD5 message digest (RFC 1321).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace voranaocx::pdf {

class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  Md5();
  void Update(const void* data, size_t length);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  Digest Finish();

  static Digest Of(const void* data, size_t length) {
    Md5 md5;
    md5.Update(data, length);
    return md5.Finish();
  }

 private:
  void Block(const uint8_t* block);

  uint32_t state_[4];
  // MD5 padding ends with the message's length, so the total must be carried across Update calls.
  uint64_t bytes_ = 0;
  // MD5 digests blocks of 64 bytes; input short of a block has to wait for more.
  uint8_t buffer_[64];
};

}  // namespace voranaocx::pdf
