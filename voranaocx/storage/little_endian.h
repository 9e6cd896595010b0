// Little-endian integers and sub-ranges read from a byte range; a read that
// would leave the range gives 0 or an empty range, so a field of a truncated
// record never reads outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace voranaocx {

// At most count bytes from offset; empty when offset lies past the end.
inline std::string_view SubBytes(std::string_view bytes, size_t offset, size_t count = std::string_view::npos) {
  return offset > bytes.size() ? std::string_view() : bytes.substr(offset, count);
}

inline uint8_t ReadByte(std::string_view bytes, size_t offset) {
  return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

inline uint16_t ReadLe16(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadLe32(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline double ReadLeDouble(std::string_view bytes, size_t offset) {
  const uint64_t bits = ReadLe32(bytes, offset) | (static_cast<uint64_t>(ReadLe32(bytes, offset + 4)) << 32);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace voranaocx
