/*
 * Opens a compound file image and reads streams from it by name. Open stores the view and has
 * ReadHeader load, in this order, the sector size and count, the list of FAT sectors, the
 * directory, the mini FAT and the map of the mini stream; following any chain needs the steps
 * before it. ReadStream then looks the name up in the directory and follows the stream's chain,
 * through the FAT for large streams or the mini FAT for small ones. Both kinds of chain go through
 * FollowChain, which rejects loops and bad links.
 */
#include "voranaocx/storage/compound_file.h"

#include <algorithm>
#include <cctype>

#include "voranaocx/storage/little_endian.h"

namespace voranaocx {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoSector = 0xFFFFFFFF;
constexpr size_t kHeaderSize = 512;
constexpr size_t kHeaderDifatOffset = 0x4C;
// These entries fill the rest of the header: 0x4C + 109 * 4 = 512.
constexpr uint32_t kHeaderDifatCount = 109;
constexpr uint32_t kMiniSectorShift = 6;
constexpr size_t kEntrySize = 128;
constexpr size_t kNameBytes = 64;
constexpr uint8_t kStreamEntry = 2;
constexpr uint8_t kRootEntry = 5;

// Follows a chain from start through next(), stopping after limit sectors or
// at the chain's end. A sector at or beyond count, a sector met twice or a
// link that is neither a sector nor the end gives nothing.
template <typename Next>
std::optional<std::vector<uint32_t>> FollowChain(uint32_t start, uint32_t limit, uint32_t count, Next next) {
  std::vector<uint32_t> chain;
  std::vector<bool> seen(count, false);
  uint32_t sector = start;
  // Once limit sectors are collected, the link after the last one is not judged, so a chain may
  // run on past what the caller needs. A chain that ends early comes back short, and callers that
  // need an exact length compare it.
  while (chain.size() < limit && sector != kEndOfChain) {
    if (sector >= count || seen[sector]) return std::nullopt;
    seen[sector] = true;
    chain.push_back(sector);
    sector = next(sector);
  }
  return chain;
}

// Rounds up: 1000 bytes at shift 9 take (1000 + 511) >> 9 = 2 sectors.
uint32_t SectorsFor(uint64_t size, uint32_t shift) {
  return static_cast<uint32_t>((size + (uint64_t{1} << shift) - 1) >> shift);
}

}  // namespace

bool CCompoundFile::HasSignature(std::string_view bytes) {
  return bytes.substr(0, 4) == kSignature.substr(0, 4);
}

bool CCompoundFile::Open(platform::File& file) {
  int64_t size = file.Size();
  if (size < static_cast<int64_t>(kHeaderSize) || !file.Seek(0)) return false;
  owned_.resize(static_cast<size_t>(size));
  if (file.Read(owned_.data(), size) != size) return false;
  // The view points into owned_, which must stay unchanged while streams are read.
  return Open(std::string_view(owned_));
}

bool CCompoundFile::Open(std::string_view image) {
  image_ = image;
  // Clears what an earlier Open left, since the FAT list is appended to and the mini data may stay
  // unset. owned_ is not cleared, because image may be a view of it.
  fatSectors_.clear();
  directory_.clear();
  miniFat_.clear();
  miniStreamChain_.clear();
  miniStreamSize_ = 0;
  return ReadHeader();
}

bool CCompoundFile::ReadHeader() {
  if (image_.size() < kHeaderSize || image_.substr(0, kSignature.size()) != kSignature) return false;
  sectorShift_ = ReadLe16(image_, 0x1E);
  if ((sectorShift_ != 9 && sectorShift_ != 12) || ReadLe16(image_, 0x20) != kMiniSectorShift) return false;
  const uint64_t sectorSize = uint64_t{1} << sectorShift_;
  if (image_.size() <= sectorSize) return false;
  // The header takes up one whole sector, even at 4096 bytes. An image of 2148 bytes with 512-byte
  // sectors has 1636 bytes after it, so 4 sectors, the last one partial. The cap keeps the chain
  // markers from counting as sector numbers.
  sectorCount_ = static_cast<uint32_t>(
      std::min<uint64_t>(SectorsFor(image_.size() - sectorSize, sectorShift_), kEndOfChain - 1));
  miniCutoff_ = ReadLe32(image_, 0x38);

  if (!ReadFatSectorList(ReadLe32(image_, 0x2C), ReadLe32(image_, 0x44), ReadLe32(image_, 0x48))) return false;

  auto directory = Chain(ReadLe32(image_, 0x30), sectorCount_);
  if (!directory || directory->empty()) return false;
  directory_ = ReadChainBytes(*directory);
  std::string_view root = std::string_view(directory_).substr(0, kEntrySize);
  if (root.size() < kEntrySize || static_cast<uint8_t>(root[0x42]) != kRootEntry) return false;

  // A bad mini FAT or mini stream does not fail the open, since streams of regular size can still
  // be read without them.
  if (auto miniFat = Chain(ReadLe32(image_, 0x3C), ReadLe32(image_, 0x40))) miniFat_ = ReadChainBytes(*miniFat);
  ReadMiniStreamMap(root);
  return true;
}

bool CCompoundFile::ReadFatSectorList(uint32_t fatCount, uint32_t firstDifat, uint32_t difatCount) {
  if (fatCount == 0 || fatCount > sectorCount_) return false;
  for (uint32_t k = 0; k < kHeaderDifatCount && fatSectors_.size() < fatCount; ++k) {
    // False means that the list is full or that this sector was refused. Either way the list ends
    // here and the open goes on; NextSector gives kNoSector for sectors the shorter FAT does not
    // cover.
    if (!AddFatSector(ReadLe32(image_, kHeaderDifatOffset + 4 * k), fatCount)) return true;
  }
  // Each extra DIFAT sector lists FAT sectors and ends with the next one's number.
  const uint32_t perSector = (1u << sectorShift_) / 4 - 1;
  std::vector<bool> seen(sectorCount_, false);
  uint32_t sector = firstDifat;
  for (uint32_t n = 0; n < difatCount && fatSectors_.size() < fatCount; ++n) {
    if (sector >= sectorCount_ || seen[sector]) break;
    seen[sector] = true;
    std::string_view bytes = SectorBytes(sector);
    for (uint32_t k = 0; k < perSector && fatSectors_.size() < fatCount; ++k) {
      if (!AddFatSector(ReadLe32(bytes, 4 * k), fatCount)) return true;
    }
    // With 512-byte sectors perSector is 127, so the link to the next DIFAT sector is at byte 508.
    sector = ReadLe32(bytes, 4 * perSector);
  }
  return true;
}

// A FAT sector must lie wholly inside the file; the list ends at the first
// one that does not, so the FAT holds only what the file really carries.
bool CCompoundFile::AddFatSector(uint32_t sector, uint32_t fatCount) {
  if (sector >= sectorCount_ || SectorBytes(sector).size() != (size_t{1} << sectorShift_)) return false;
  fatSectors_.push_back(sector);
  return fatSectors_.size() < fatCount;
}

void CCompoundFile::ReadMiniStreamMap(std::string_view rootEntry) {
  uint64_t size = ReadLe32(rootEntry, 0x78);
  if (sectorShift_ == 12) size |= uint64_t{ReadLe32(rootEntry, 0x7C)} << 32;
  if (size == 0 || size > image_.size()) return;
  auto chain = Chain(ReadLe32(rootEntry, 0x74), SectorsFor(size, sectorShift_));
  // The map is kept only when complete, so that ReadSmall can index it for any offset within
  // miniStreamSize_.
  if (!chain || chain->size() != SectorsFor(size, sectorShift_)) return;
  miniStreamChain_ = std::move(*chain);
  miniStreamSize_ = size;
}

std::string_view CCompoundFile::SectorBytes(uint32_t sector) const {
  // Adding 1 skips the header: with 512-byte sectors, sector 3 starts at 2048. The file's last
  // sector may come back shorter than the rest.
  const size_t offset = (size_t{sector} + 1) << sectorShift_;
  if (sector >= sectorCount_ || offset >= image_.size()) return {};
  return image_.substr(offset, size_t{1} << sectorShift_);
}

uint32_t CCompoundFile::NextSector(uint32_t sector) const {
  const uint32_t perSector = (1u << sectorShift_) / 4;
  // With 128 links to a 512-byte sector, sector 300 has its link in FAT sector 2 of the list, slot
  // 44, byte 176.
  const uint32_t index = sector / perSector;
  if (index >= fatSectors_.size()) return kNoSector;
  return ReadLe32(SectorBytes(fatSectors_[index]), 4 * (sector % perSector));
}

uint32_t CCompoundFile::NextMiniSector(uint32_t sector) const {
  // Computed as size_t so that a large sector number does not wrap in 32 bits. FollowChain rejects
  // kNoSector as out of range.
  if (size_t{sector} * 4 + 4 > miniFat_.size()) return kNoSector;
  return ReadLe32(miniFat_, size_t{sector} * 4);
}

std::optional<std::vector<uint32_t>> CCompoundFile::Chain(uint32_t start, uint32_t limit) const {
  return FollowChain(start, limit, sectorCount_, [this](uint32_t s) { return NextSector(s); });
}

std::string CCompoundFile::ReadChainBytes(const std::vector<uint32_t>& chain) const {
  std::string out;
  out.reserve(chain.size() << sectorShift_);
  for (uint32_t sector : chain) out += SectorBytes(sector);
  return out;
}

std::optional<CCompoundFile::Entry> CCompoundFile::FindStream(std::string_view name) const {
  const size_t entryCount = directory_.size() / kEntrySize;
  auto entryAt = [this](uint32_t id) { return std::string_view(directory_).substr(size_t{id} * kEntrySize, kEntrySize); };
  auto nameMatches = [&name](std::string_view entry) {
    // The length is in bytes and includes the terminating zero unit: an 8-letter name is stored as
    // 18, and 18 / 2 - 1 = 8.
    const uint16_t bytes = ReadLe16(entry, 0x40);
    if (bytes < 2 || bytes > kNameBytes || bytes % 2 != 0 || size_t{bytes} / 2 - 1 != name.size()) return false;
    for (size_t k = 0; k < name.size(); ++k) {
      const uint16_t unit = ReadLe16(entry, 2 * k);
      if (unit >= 0x80 || std::toupper(unit) != std::toupper(static_cast<unsigned char>(name[k]))) return false;
    }
    return true;
  };

  // The root's children form a tree through their sibling links; visit it
  // whole, each entry once, so a damaged tree neither loops nor misses a name.
  std::vector<bool> seen(entryCount, false);
  std::vector<uint32_t> pending{ReadLe32(entryAt(0), 0x4C)};
  while (!pending.empty()) {
    const uint32_t id = pending.back();
    pending.pop_back();
    // Also drops the "no sibling" marker, which is beyond any entry. entryCount leaves out a
    // partial last entry, so the fields read below lie inside the directory.
    if (id >= entryCount || seen[id]) continue;
    seen[id] = true;
    std::string_view entry = entryAt(id);
    // The child link is followed for the root alone, so streams inside nested storages are not
    // found.
    if (static_cast<uint8_t>(entry[0x42]) == kStreamEntry && nameMatches(entry)) {
      Entry found;
      found.start = ReadLe32(entry, 0x74);
      found.size = ReadLe32(entry, 0x78);
      // Version 3 files may leave junk in the size's high half.
      if (sectorShift_ == 12) found.size |= uint64_t{ReadLe32(entry, 0x7C)} << 32;
      return found;
    }
    pending.push_back(ReadLe32(entry, 0x44));
    pending.push_back(ReadLe32(entry, 0x48));
  }
  return std::nullopt;
}

std::optional<std::string> CCompoundFile::ReadStream(std::string_view name) const {
  auto entry = FindStream(name);
  if (!entry) return std::nullopt;
  // With a cutoff of 4096, a stream of 4095 bytes lies in the mini stream and one of 4096 in
  // regular sectors.
  if (entry->size < miniCutoff_) return ReadSmall(*entry);
  return ReadRegular(*entry);
}

std::optional<std::string> CCompoundFile::ReadRegular(const Entry& entry) const {
  // Checked before anything is allocated, so a false size cannot ask for more than the file holds.
  if (entry.size > image_.size()) return std::nullopt;
  const uint32_t needed = SectorsFor(entry.size, sectorShift_);
  auto chain = Chain(entry.start, needed);
  if (!chain || chain->size() != needed) return std::nullopt;
  std::string out = ReadChainBytes(*chain);
  if (out.size() < entry.size) return std::nullopt;  // the last sector is cut short by the file's end
  // Drops the padding of the last sector: 5000 bytes come from 10 sectors of 512, and the last 120
  // bytes go.
  out.resize(static_cast<size_t>(entry.size));
  return out;
}

std::optional<std::string> CCompoundFile::ReadSmall(const Entry& entry) const {
  if (entry.size > miniStreamSize_) return std::nullopt;
  const uint32_t needed = SectorsFor(entry.size, kMiniSectorShift);
  const auto miniCount = static_cast<uint32_t>(SectorsFor(miniStreamSize_, kMiniSectorShift));
  // An empty stream needs no sectors, so its start is not looked at and the result is an empty
  // string.
  auto chain = FollowChain(entry.start, needed, miniCount, [this](uint32_t s) { return NextMiniSector(s); });
  if (!chain || chain->size() != needed) return std::nullopt;
  std::string out;
  out.reserve(static_cast<size_t>(needed) << kMiniSectorShift);
  for (uint32_t mini : *chain) {
    // With 512-byte sectors, mini sector 10 is at offset 640 of the mini stream: entry 1 of
    // miniStreamChain_, 128 bytes in. As 64 divides the sector size, a mini sector does not span
    // two sectors.
    const uint64_t offset = uint64_t{mini} << kMiniSectorShift;
    const uint32_t within = static_cast<uint32_t>(offset & ((1u << sectorShift_) - 1));
    std::string_view sector = SectorBytes(miniStreamChain_[offset >> sectorShift_]);
    // substr throws when the position is past the end, which a sector cut short by the file's end
    // could cause; the minimum gives an empty piece instead, and the size check below then
    // decides.
    out += sector.substr(std::min<size_t>(within, sector.size()), size_t{1} << kMiniSectorShift);
  }
  if (out.size() < entry.size) return std::nullopt;
  out.resize(static_cast<size_t>(entry.size));
  return out;
}

}  // namespace voranaocx
