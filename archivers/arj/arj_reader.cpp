/*
 * Steps through an ARJ archive member by member and delivers checked data. OpenArjReader locates
 * the main header and hands the input to an ArjReader. Next reads header blocks until it meets a
 * file or folder and describes it. Read sets up the data source on its first call for that member,
 * then pulls bytes through a decoder or straight from the archive while updating a CRC. The
 * header, produced count and running CRC belong to the current member, so Next must succeed before
 * Read is called.
 */
#include "archivers/arj/arj_reader.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <vector>

#include "archivers/arj/arj_decoder.h"
#include "archivers/arj/arj_header.h"
#include "archivers/dos_time.h"
#include "archivers/member_name.h"

namespace archivers::arj {

namespace {

constexpr uint16_t kDosReadOnly = 0x01;
constexpr uint16_t kDosHidden = 0x02;
constexpr uint16_t kDosSystem = 0x04;

// The member's compressed bytes, bounded by its header's size.
class MemberBytes : public ByteSource {
 public:
  MemberBytes(const ArjInput& input, uint64_t offset, uint64_t size) : input_(input), offset_(offset), left_(size) {}
  size_t Fetch(uint8_t* buffer, size_t size) override {
    // Capping at left_ keeps a decoder from reading into the next header; once left_ is 0 the
    // fetch returns 0, which BitReader takes as the end.
    size_t n = input_.ReadAt(offset_, buffer, static_cast<size_t>(std::min<uint64_t>(size, left_)));
    offset_ += n;
    left_ -= n;
    return n;
  }
  uint64_t Left() const { return left_; }

 private:
  const ArjInput& input_;
  uint64_t offset_;
  uint64_t left_;
};

void DescribeMember(const FileHeader& header, MemberInfo& info) {
  info = MemberInfo{};
  bool folder = header.fileType == static_cast<uint8_t>(FileType::kFolder);
  info.type = folder ? MemberType::kFolder : MemberType::kFile;
  info.name = MemberNameFromRaw(header.rawName, folder);
  info.size = header.originalSize;
  info.sizeDeclared = true;
  info.compressedSize = header.compressedSize;
  info.crc = header.crc;
  info.modified = FromDosDateTime(static_cast<uint16_t>(header.dosDateTime >> 16),
                                  static_cast<uint16_t>(header.dosDateTime & 0xFFFF));
  if (header.hostOs == kHostUnix) {
    info.readOnly = (header.accessMode & S_IWUSR) == 0;
  } else {
    info.readOnly = header.accessMode & kDosReadOnly;
    info.hidden = header.accessMode & kDosHidden;
    info.system = header.accessMode & kDosSystem;
  }
}

bool IsListed(uint8_t fileType) {
  return fileType == static_cast<uint8_t>(FileType::kBinary) || fileType == static_cast<uint8_t>(FileType::kText) ||
         fileType == static_cast<uint8_t>(FileType::kFolder);
}

class ArjReader : public MemberReader {
 public:
  ArjReader(std::unique_ptr<ArjInput> input, uint64_t firstHeader)
      : input_(std::move(input)), nextHeader_(firstHeader) {}

  StepResult Next(MemberInfo& info) override {
    // The decoder refers to *bytes_, so it goes first. An empty bytes_ also tells Read that the
    // new member has not been set up.
    decoder_.reset();
    bytes_.reset();
    std::vector<uint8_t> basic;
    // Labels and comments are not members; every block moves forward.
    for (;;) {
      if (nextHeader_ > input_->Size()) return StepResult::kDamaged;
      uint64_t dataStart = 0;
      switch (ReadHeaderBlock(*input_, nextHeader_, basic, dataStart)) {
        case BlockResult::kEnd:
          return StepResult::kEnd;
        case BlockResult::kDamaged:
          return StepResult::kDamaged;
        case BlockResult::kHeader:
          break;
      }
      if (!ParseFileHeader(basic, header_)) return StepResult::kDamaged;
      dataStart_ = dataStart;
      // Computed from the header, so Next works however much of the member was read: data at 100
      // with 50 compressed bytes puts the next block at 150.
      nextHeader_ = dataStart + header_.compressedSize;
      if (IsListed(header_.fileType)) break;
    }
    DescribeMember(header_, info);
    produced_ = 0;
    crc_ = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    return StepResult::kMember;
  }

  long Read(void* buffer, size_t size) override {
    if (!bytes_ && !Begin()) return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    // After the last byte this makes size 0, so further calls produce nothing more.
    size = static_cast<size_t>(std::min<uint64_t>(size, header_.originalSize - produced_));
    long n = 0;
    if (size > 0) {
      n = decoder_ ? decoder_->Decode(out, size) : static_cast<long>(bytes_->Fetch(out, size));
      // No bytes although some are still due means that the data ended early.
      if (n < 0 || (n == 0 && size > 0)) return -1;
      crc_ = static_cast<uint32_t>(crc32(crc_, out, static_cast<uInt>(n)));
      produced_ += static_cast<uint64_t>(n);
    }
    // Checked as soon as the last byte is out, so a mismatch turns that final piece into -1
    // although the buffer is filled. An empty member is checked too, against a CRC of 0.
    if (produced_ == header_.originalSize && crc_ != header_.crc) return -1;
    return n;
  }

 private:
  // Sets up the data of the current member; false when it cannot be read.
  bool Begin() {
    if (header_.fileType == static_cast<uint8_t>(FileType::kFolder)) return false;
    if (header_.flags & (kFlagGarbled | kFlagVolume)) return false;
    if (header_.method > 4) return false;
    // Stored data is copied as is, so differing sizes cannot both be right.
    if (header_.method == 0 && header_.compressedSize != header_.originalSize) return false;
    bytes_ = std::make_unique<MemberBytes>(*input_, dataStart_, header_.compressedSize);
    if (header_.method != 0) decoder_ = std::make_unique<ArjDecoder>(header_.method, *bytes_, header_.originalSize);
    return true;
  }

  // Declaration order matters: bytes_ refers to the input and decoder_ to bytes_, and destruction
  // runs in reverse.
  std::unique_ptr<ArjInput> input_;
  uint64_t nextHeader_;
  uint64_t dataStart_ = 0;
  FileHeader header_;
  std::unique_ptr<MemberBytes> bytes_;
  std::unique_ptr<ArjDecoder> decoder_;
  uint64_t produced_ = 0;
  uint32_t crc_ = 0;
};

}  // namespace

std::unique_ptr<MemberReader> OpenArjReader(std::unique_ptr<ArjInput> input) {
  uint64_t firstHeader = 0;
  if (!input || !FindMainHeader(*input, firstHeader)) return nullptr;
  return std::make_unique<ArjReader>(std::move(input), firstHeader);
}

}  // namespace archivers::arj
