// ARJ header blocks: the id 0x60 0xEA, a basic header of at most 2600 bytes
// with its CRC-32, then extended headers, each with its own CRC-32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archivers/arj/arj_input.h"

namespace archivers::arj {

enum class BlockResult { kHeader, kEnd, kDamaged };

// One header block at offset: the basic header's bytes (CRC checked) and
// the offset just past the block's extended headers. kEnd for the block of
// size 0 that closes an archive.
BlockResult ReadHeaderBlock(const ArjInput& input, uint64_t offset, std::vector<uint8_t>& basic,
                            uint64_t& next);

// Finds the main header (an archive may follow a self-extractor stub);
// the offset just past it, false when there is none.
bool FindMainHeader(const ArjInput& input, uint64_t& next);

enum class FileType { kBinary = 0, kText = 1, kComment = 2, kFolder = 3, kVolumeLabel = 4, kChapterLabel = 5 };

constexpr uint8_t kFlagGarbled = 0x01;  // encrypted
constexpr uint8_t kFlagVolume = 0x04;   // continues in the next volume

struct FileHeader {
  uint8_t hostOs = 0;
  uint8_t flags = 0;
  uint8_t method = 0;
  uint8_t fileType = 0;
  uint32_t dosDateTime = 0;  // DOS date in the high word, time in the low
  uint32_t compressedSize = 0;
  uint32_t originalSize = 0;
  uint32_t crc = 0;
  uint16_t accessMode = 0;   // DOS attributes, or a Unix mode from a Unix host
  std::string rawName;
};

// Reads a file header out of its basic header bytes; false when it does not
// hold together.
bool ParseFileHeader(const std::vector<uint8_t>& basic, FileHeader& header);

constexpr uint8_t kHostUnix = 2;

}  // namespace archivers::arj
