// The engine's scan, with its vector search or skip jumps and its stretches
// scanned in turn, must report exactly the matching alignment ends whose byte
// stops the scan (skip entry 0) and whose match begins a character. They are
// compared with a comparison at every such alignment end over random
// Shift_JIS texts, for several search methods.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kelpra/keywords/grep_engine.h"
#include "kelpra/keywords/pattern_compiler.h"
#include "tests/keywords/memory_reader.h"
#include "tests/keywords/scan_reference.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::Hit;
using keywords_test::ScanReference;
using keywords_test::MemoryReader;
using keywords_test::Sjis;

// ャ (0x83 0x83), ア (0x83 0x41), ヂ (0x83 0x61), 海 (0x8A 0x43) and 表
// (0x95 0x5C) make runs of lead-range bytes and second bytes that equal
// other pieces' bytes.
const char* const kPieces[] = {"a", "b", "A", " ", "\t", "\n", "\r\n", "ｶ", "ﾞ", "ガ", "が", "ａ", "Ａ", "・", "　", "x", "\r",
                               "ャ", "ア", "ヂ", "海", "表", "\\", "C"};
const char* const kMethods[] = {"000000000", "010000000", "110000000", "111000000",
                                "111001010", "100001000・", "010000010", "011001010"};

std::string RandomText(std::mt19937& random, int pieces) {
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  std::string text;
  for (int i = 0; i < pieces; ++i) text += kPieces[pick(random)];
  return Sjis(text);
}

std::vector<Hit> EngineHits(const std::string& keyword, const CSearchMethodRecord& method, const std::string& text,
                            int bufferSize) {
  MemoryReader reader(text, bufferSize);
  CGrepRequest request;
  request.keyword = keyword;
  request.method = method;
  CGrepEngin_SIMPLE engine(reader, request);
  EXPECT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 1);
  return reader.hits;
}

bool AnyLongerThan(const std::vector<Hit>& hits, int length) {
  for (const Hit& hit : hits) {
    if (hit.length > length) return true;
  }
  return false;
}

TEST(ScanConsistency, EveryMatchingAlignmentEndOnce) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> keywordPieces(1, 4);
  for (int round = 0; round < 60; ++round) {
    std::string text = RandomText(random, 6000);
    std::string keyword = RandomText(random, keywordPieces(random));
    for (const char* attributes : kMethods) {
      SCOPED_TRACE(testing::Message() << "round " << round << " method " << attributes);
      CSearchMethodRecord method;
      method.Decode(CDString(Sjis(attributes)));
      std::optional<std::vector<Hit>> reference = ScanReference(keyword, method, text);
      ASSERT_TRUE(reference.has_value());
      const std::vector<Hit>& expected = *reference;
      // One block, scanned in stretches.
      ASSERT_EQ(EngineHits(keyword, method, text, static_cast<int>(text.size()) + 2), expected);
      // Many blocks, most too short to split; a match reaches back at most
      // into the overlap.
      if (!AnyLongerThan(expected, 200)) {
        ASSERT_EQ(EngineHits(keyword, method, text, 1024), expected);
      }
    }
  }
}

TEST(ScanConsistency, DenseHitsOverflowTheHeldHits) {
  std::string text(50000, 'a');
  CSearchMethodRecord method;
  method.Decode(CDString("000000000"));
  std::vector<Hit> hits = EngineHits("aa", method, text, 65536);
  ASSERT_EQ(hits.size(), text.size() - 1);
  for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].offset, static_cast<int64_t>(i));
}

TEST(ScanConsistency, RefusalWhileHitsAreHeld) {
  std::string text(20000, 'x');
  for (int offset = 100; offset < 20000; offset += 1000) text.replace(offset, 3, "cat");
  MemoryReader reader(text, 32768);
  reader.refuseHitAt = 12;
  CGrepRequest request;
  request.keyword = "cat";
  request.method.Decode(CDString("000000000"));
  CGrepEngin_SIMPLE engine(reader, request);
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 0);
  ASSERT_EQ(reader.hits.size(), 11u);
  EXPECT_EQ(reader.hits.back().offset, 10100);
}

TEST(ScanConsistency, WholeWordInLargeBlocks) {
  // "cat" bounded every 1000 bytes, unbounded in between; the first block
  // (8191 bytes) ends right behind " cat", and "s" opens the next one.
  std::string text;
  while (text.size() < 8187) text += (text.size() / 500) % 2 ? "xxxxcatsxx" : "xxxx cat x";
  text.resize(8187);
  text += " cat";
  text += "s cat " + std::string(9000, 'y');
  CSearchMethodRecord method;
  method.Decode(CDString("000010000"));
  std::vector<int64_t> expected;
  for (size_t at = text.find(" cat "); at != std::string::npos; at = text.find(" cat ", at + 1)) {
    expected.push_back(static_cast<int64_t>(at + 1));
  }
  MemoryReader reader(text, 8192);
  CGrepRequest request;
  request.keyword = "cat";
  request.method = method;
  CGrepEngin_SIMPLE engine(reader, request);
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 1);
  EXPECT_EQ(reader.Offsets(), expected);
}

}  // namespace
