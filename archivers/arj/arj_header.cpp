/*
 * Walks the header blocks of an ARJ archive. FindMainHeader tries ReadHeaderBlock at candidate
 * positions near the start of the input until one yields a main header, and the offset it gives is
 * where the next block begins. ReadHeaderBlock hands back checked basic header bytes, which
 * ParseFileHeader turns into fields. The offset past a file header's block is where that member's
 * data starts, so a caller must add the compressed size to reach the next block.
 */
#include "archivers/arj/arj_header.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace archivers::arj {

namespace {

constexpr uint8_t kId0 = 0x60;
constexpr uint8_t kId1 = 0xEA;
constexpr size_t kMaxBasicSize = 2600;
constexpr size_t kStubScanLimit = 128 * 1024;
constexpr size_t kFileHeaderFixedSize = 28;  // through the access mode

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

}  // namespace

BlockResult ReadHeaderBlock(const ArjInput& input, uint64_t offset, std::vector<uint8_t>& basic, uint64_t& next) {
  uint8_t lead[4];
  if (input.ReadAt(offset, lead, sizeof lead) != sizeof lead) return BlockResult::kDamaged;
  if (lead[0] != kId0 || lead[1] != kId1) return BlockResult::kDamaged;
  size_t size = Le16(lead + 2);
  if (size == 0) return BlockResult::kEnd;
  if (size > kMaxBasicSize) return BlockResult::kDamaged;
  // The CRC-32 that follows the header is read along with it and cut off again once it has been
  // compared.
  basic.resize(size + 4);
  if (input.ReadAt(offset + 4, basic.data(), basic.size()) != basic.size()) return BlockResult::kDamaged;
  if (Crc32(basic.data(), size) != Le32(basic.data() + size)) return BlockResult::kDamaged;
  basic.resize(size);
  // Extended headers are skipped: each is a size, its bytes and a CRC-32.
  uint64_t position = offset + 4 + size + 4;
  for (;;) {
    uint8_t extended[2];
    if (input.ReadAt(position, extended, sizeof extended) != sizeof extended) return BlockResult::kDamaged;
    position += 2;
    uint16_t extendedSize = Le16(extended);
    if (extendedSize == 0) break;
    position += extendedSize + 4u;
    // A nonzero size moves position by at least 7, so this bound also ends the loop on damaged
    // input.
    if (position > input.Size()) return BlockResult::kDamaged;
  }
  next = position;
  return BlockResult::kHeader;
}

bool FindMainHeader(const ArjInput& input, uint64_t& next) {
  std::vector<uint8_t> head(std::min<uint64_t>(input.Size(), kStubScanLimit));
  head.resize(input.ReadAt(0, head.data(), head.size()));
  std::vector<uint8_t> basic;
  for (size_t i = 0; i + 1 < head.size(); ++i) {
    if (head[i] != kId0 || head[i + 1] != kId1) continue;
    // The id pair can turn up by chance in a stub; a failed size or CRC test sends the search on
    // to the next byte.
    if (ReadHeaderBlock(input, i, basic, next) != BlockResult::kHeader) continue;
    // The main header's file type is the comment type.
    if (basic.size() > 6 && basic[6] == static_cast<uint8_t>(FileType::kComment)) return true;
  }
  return false;
}

bool ParseFileHeader(const std::vector<uint8_t>& basic, FileHeader& header) {
  if (basic.empty()) return false;
  size_t firstSize = basic[0];
  // At least 28 bytes must be there because the fields below are read up to p[27].
  if (firstSize < kFileHeaderFixedSize || firstSize > basic.size()) return false;
  const uint8_t* p = basic.data();
  header.hostOs = p[3];
  header.flags = p[4];
  header.method = p[5];
  header.fileType = p[6];
  header.dosDateTime = Le32(p + 8);
  header.compressedSize = Le32(p + 12);
  header.originalSize = Le32(p + 16);
  header.crc = Le32(p + 20);
  header.accessMode = Le16(p + 26);
  // The first byte tells where the name starts: 30 puts it at basic[30]. If nothing follows the
  // fixed part, memchr searches zero bytes and the header is refused.
  const uint8_t* nameStart = p + firstSize;
  const void* end = std::memchr(nameStart, 0, basic.size() - firstSize);
  if (!end) return false;
  header.rawName.assign(reinterpret_cast<const char*>(nameStart), static_cast<const uint8_t*>(end) - nameStart);
  return true;
}

}  // namespace archivers::arj
