// Read-only access to a compound file (the structured storage of binary
// office documents): the streams of its root storage, read whole by name.
// Every sector number, chain and size is checked against the file, so a
// damaged or hostile file yields no stream rather than a read outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace voranaocx {

class CCompoundFile {
 public:
  // The first eight bytes of every compound file.
  static constexpr std::string_view kSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
  // Whether bytes begin with the four bytes that mark a compound file.
  static bool HasSignature(std::string_view bytes);

  // Reads the whole file; false when it is not a compound file this reader
  // understands (a failed read is no compound file either).
  bool Open(platform::File& file);
  // Over an image the caller keeps alive while streams are read.
  bool Open(std::string_view image);

  // The stream of the root storage called name (ASCII, compared without
  // regard to case); nothing when there is no such stream or its sectors
  // cannot all be read.
  std::optional<std::string> ReadStream(std::string_view name) const;
  bool HasStream(std::string_view name) const { return FindStream(name).has_value(); }

 private:
  struct Entry {
    uint32_t start = 0;
    uint64_t size = 0;
  };

  bool ReadHeader();
  bool ReadFatSectorList(uint32_t fatCount, uint32_t firstDifat, uint32_t difatCount);
  bool AddFatSector(uint32_t sector, uint32_t fatCount);
  void ReadMiniStreamMap(std::string_view rootEntry);
  std::optional<Entry> FindStream(std::string_view name) const;
  std::string_view SectorBytes(uint32_t sector) const;
  uint32_t NextSector(uint32_t sector) const;
  uint32_t NextMiniSector(uint32_t sector) const;
  // Sectors of the chain from start, at most limit of them (the whole chain
  // when it ends sooner); nothing when it loops or leaves the file.
  std::optional<std::vector<uint32_t>> Chain(uint32_t start, uint32_t limit) const;
  std::optional<std::string> ReadRegular(const Entry& entry) const;
  std::optional<std::string> ReadSmall(const Entry& entry) const;
  std::string ReadChainBytes(const std::vector<uint32_t>& chain) const;

  std::string owned_;
  std::string_view image_;
  uint32_t sectorShift_ = 9;
  uint32_t sectorCount_ = 0;             // whole or partial sectors after the header
  std::vector<uint32_t> fatSectors_;     // where the FAT lies, in order
  uint32_t miniCutoff_ = 4096;
  std::string directory_;                // the directory, read whole
  std::string miniFat_;                  // the mini FAT, read whole
  std::vector<uint32_t> miniStreamChain_;  // the sectors holding the small streams
  uint64_t miniStreamSize_ = 0;
};

}  // namespace voranaocx
