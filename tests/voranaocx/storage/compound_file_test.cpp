/*
 * Opens compound files from fixtures and from an image built in memory, then compares each stream
 * read by name with a known byte pattern. The parameterised cases go through ReadFixtureStream and
 * cover both sector versions and damaged files. DifatImage writes a file large enough to need a
 * DIFAT sector, which no fixture case asks for by name. In a result, nullopt means the file or
 * stream was refused, while an empty string is a stream that exists and holds nothing.
 */
#include "voranaocx/storage/compound_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/voranaocx/office_fixtures.h"

namespace {

using voranaocx::CCompoundFile;
using voranaocx_test::FixturePattern;
using voranaocx_test::OfficeFixturePath;

// A fixture that cannot be opened gives a marker text rather than nullopt; otherwise a missing
// file would satisfy the cases that expect a refusal.
std::optional<std::string> ReadFixtureStream(const std::string& file, const std::string& stream) {
  platform::File f;
  if (!f.Open(OfficeFixturePath(file))) return "<cannot open fixture>";
  CCompoundFile compound;
  if (!compound.Open(f)) return std::nullopt;
  return compound.ReadStream(stream);
}

struct StreamCase {
  const char* file;
  const char* stream;
  std::optional<std::string> expected;
};

class CompoundFileStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(CompoundFileStreams, ReadsWhatTheFileHolds) {
  const StreamCase& c = GetParam();
  EXPECT_EQ(ReadFixtureStream(c.file, c.stream), c.expected) << c.file << " " << c.stream;
}

// The 100-byte and 5000-byte streams lie on either side of the cutoff, so each version runs both
// read paths. "WordDocumen" checks that a name must match in full, not just as a prefix. The
// missing name in sibling_loop.cfb checks that a search through looping directory links ends.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CompoundFileStreams,
    ::testing::Values(
        // Under the cutoff from the mini stream, above it from the FAT.
        StreamCase{"streams_v3.cfb", "Small", FixturePattern(100)},
        StreamCase{"streams_v3.cfb", "WordDocument", FixturePattern(5000, 7)},
        StreamCase{"streams_v3.cfb", "Empty", std::string()},
        StreamCase{"streams_v3.cfb", "worddocument", FixturePattern(5000, 7)},  // names compare case-blind
        StreamCase{"streams_v3.cfb", "WordDocumen", std::nullopt},
        StreamCase{"streams_v3.cfb", "Missing", std::nullopt},
        StreamCase{"streams_v4.cfb", "Small", FixturePattern(100)},
        StreamCase{"streams_v4.cfb", "WordDocument", FixturePattern(5000, 7)},
        // Damaged files: the damaged stream is refused, the others still read.
        StreamCase{"loop.cfb", "WordDocument", std::nullopt},
        StreamCase{"loop.cfb", "Small", FixturePattern(100)},
        StreamCase{"size_beyond.cfb", "WordDocument", std::nullopt},
        StreamCase{"start_outside.cfb", "WordDocument", std::nullopt},
        StreamCase{"sibling_loop.cfb", "Small", FixturePattern(100)},
        StreamCase{"sibling_loop.cfb", "WordDocument", FixturePattern(5000, 7)},
        StreamCase{"sibling_loop.cfb", "Missing", std::nullopt}));

TEST(CompoundFile, RefusesWhatIsNoCompoundFile) {
  CCompoundFile compound;
  EXPECT_FALSE(compound.Open(std::string_view("plain text, long enough? no")));
  // 600 bytes are more than a 512-byte header needs, so here the content must cause the refusal,
  // not the length.
  EXPECT_FALSE(compound.Open(std::string(600, 'x')));
  platform::File truncated;
  ASSERT_TRUE(truncated.Open(OfficeFixturePath("truncated.cfb")));
  EXPECT_FALSE(compound.Open(truncated));
}

TEST(CompoundFile, RecognisesTheSignature) {
  // The first four bytes decide: ordinary text follows them here and the answer is still yes. Two
  // bytes are too few.
  EXPECT_TRUE(CCompoundFile::HasSignature(std::string_view("\xD0\xCF\x11\xE0 rest", 9)));
  EXPECT_FALSE(CCompoundFile::HasSignature("PK\x03\x04"));
  EXPECT_FALSE(CCompoundFile::HasSignature("\xD0\xCF"));
}

// More FAT sectors than the header lists: the rest come from a DIFAT sector.
// A version 3 file whose stream lies beyond the 109th FAT sector's reach.
class DifatImage {
 public:
  // A FAT sector holds 128 links, so the 109 listed in the header cover sectors 0 to 13951. The
  // stream starts at 14000, whose link is entry 48 of FAT sector 109, the one only the DIFAT
  // sector names. Its 5000 bytes need ten sectors and exceed the 4096 cutoff, so they are read
  // through the FAT.
  static constexpr uint32_t kFatSectors = 110, kDifatSector = 110, kDirectorySector = 111;
  static constexpr uint32_t kStreamStart = 14000, kStreamSize = 5000, kStreamSectors = 10;
  static constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;

  DifatImage() : image_(size_t{512} * (kStreamStart + kStreamSectors + 1), '\0') {
    std::memcpy(&image_[0], CCompoundFile::kSignature.data(), 8);
    Put16(0x1A, 3);
    Put16(0x1C, 0xFFFE);
    Put16(0x1E, 9);
    Put16(0x20, 6);
    Put32(0x2C, kFatSectors);
    Put32(0x30, kDirectorySector);
    Put32(0x38, 4096);
    Put32(0x3C, kEnd);
    Put32(0x44, kDifatSector);
    Put32(0x48, 1);
    // FAT sector k is stored in sector k, which Link relies on. The 109 numbers fill the header
    // exactly: 0x4C + 4 * 109 = 512.
    for (uint32_t k = 0; k < 109; ++k) Put32(0x4C + 4 * k, k);
    const size_t difat = Offset(kDifatSector);
    // The last of the 128 entries links to the next DIFAT sector, so it holds the end mark rather
    // than a FAT sector number.
    for (uint32_t k = 0; k < 128; ++k) Put32(difat + 4 * k, k == 0 ? 109 : k == 127 ? kEnd : kFree);
    // Every link starts as free, and the loops and calls below overwrite those in use; this one
    // has to run first.
    for (uint32_t s = 0; s < kFatSectors * 128; ++s) Link(s, kFree);
    for (uint32_t s = 0; s < kFatSectors; ++s) Link(s, 0xFFFFFFFD);
    Link(kDifatSector, 0xFFFFFFFC);
    Link(kDirectorySector, kEnd);
    for (uint32_t k = 0; k < kStreamSectors; ++k) Link(kStreamStart + k, k + 1 < kStreamSectors ? kStreamStart + k + 1 : kEnd);
    Entry(0, u"Root Entry", 5, kEnd, 0, 1);
    Entry(1, u"Big", 2, kStreamStart, kStreamSize, kFree);
    std::string content = FixturePattern(kStreamSize, 3);
    std::memcpy(&image_[Offset(kStreamStart)], content.data(), content.size());
  }
  const std::string& image() const { return image_; }

 private:
  // The header takes the first 512 bytes, so sector 0 starts at 512.
  static size_t Offset(uint32_t sector) { return (size_t{sector} + 1) * 512; }
  void Put16(size_t at, uint16_t v) { for (int k = 0; k < 2; ++k) image_[at + k] = static_cast<char>(v >> (8 * k)); }
  void Put32(size_t at, uint32_t v) { for (int k = 0; k < 4; ++k) image_[at + k] = static_cast<char>(v >> (8 * k)); }
  void Link(uint32_t sector, uint32_t next) { Put32(Offset(sector / 128) + 4 * (sector % 128), next); }
  // The name length is in bytes and includes the terminating zero, already present in the zeroed
  // image: "Big" gives 8. The directory has one sector, so id must stay below 4.
  void Entry(uint32_t id, std::u16string_view name, uint8_t type, uint32_t start, uint32_t size, uint32_t child) {
    const size_t at = Offset(kDirectorySector) + 128 * id;
    for (size_t k = 0; k < name.size(); ++k) Put16(at + 2 * k, name[k]);
    Put16(at + 0x40, static_cast<uint16_t>(2 * name.size() + 2));
    image_[at + 0x42] = static_cast<char>(type);
    Put32(at + 0x44, kFree);
    Put32(at + 0x48, kFree);
    Put32(at + 0x4C, child);
    Put32(at + 0x74, start);
    Put32(at + 0x78, size);
  }

  std::string image_;
};

TEST(CompoundFile, FindsFatSectorsListedInDifatSectors) {
  DifatImage difat;
  CCompoundFile compound;
  ASSERT_TRUE(compound.Open(difat.image()));
  EXPECT_EQ(compound.ReadStream("Big"), FixturePattern(DifatImage::kStreamSize, 3));

  // Without the DIFAT sector the stream's links are out of reach.
  std::string cut = difat.image();
  // This clears the count of DIFAT sectors, while the start sector stays in the header. Open still
  // succeeds because the directory's link, 111, is in the first FAT sector.
  cut[0x48] = 0;
  ASSERT_TRUE(compound.Open(cut));
  EXPECT_EQ(compound.ReadStream("Big"), std::nullopt);
}

}  // namespace
