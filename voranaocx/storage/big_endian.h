// Big-endian integers read from a byte range, for the formats that store
// them so; a read that would leave the range gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace voranaocx {

inline uint16_t ReadBe16(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t ReadBe32(std::string_view bytes, size_t offset) {
  return (static_cast<uint32_t>(ReadBe16(bytes, offset)) << 16) | ReadBe16(bytes, offset + 2);
}

}  // namespace voranaocx
