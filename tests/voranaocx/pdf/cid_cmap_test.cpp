/*
 * Parses small CMap texts and checks how the result splits a byte string into codes and maps each
 * to a CID. Most checks go through Codes, which calls Next repeatedly and moves on by the byte
 * count it returns.
 */
#include "voranaocx/pdf/cid_cmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using voranaocx::pdf::CidCMap;

// The codes of a string as (bytes, CID) pairs, "2:3284 1:0".
std::string Codes(const CidCMap& cmap, const std::string& codes) {
  std::string out;
  // Next must return at least one byte even for codes it can't map, or this loop would not end.
  for (size_t k = 0; k < codes.size();) {
    const CidCMap::Code code = cmap.Next(codes, k);
    out += (out.empty() ? "" : " ") + std::to_string(code.bytes) + ":" + std::to_string(code.cid);
    k += static_cast<size_t>(code.bytes);
  }
  return out;
}

TEST(CidCMapTest, CodesTakeTheLengthOfTheirCodespaceRange) {
  const CidCMap cmap(
      "begincmap 3 begincodespacerange <00> <7F> <8140> <9FFC> <A0A0A0> <A1FFFF> endcodespacerange\n"
      "1 begincidrange <8140> <817E> 633 endcidrange 1 begincidrange <A0A0A0> <A0A0FF> 7000 endcidrange\n"
      "1 begincidchar <41> 34 endcidchar endcmap");
  EXPECT_TRUE(cmap.MapsCodes());
  // A mapped byte, a two-byte code in a range, a three-byte one, an
  // unmapped byte inside the codespace, a byte outside it (one byte, notdef).
  EXPECT_EQ(Codes(cmap, std::string("A\x81\x42\xA0\xA0\xA1" "B\xFF", 8)), "1:34 2:635 3:7001 1:0 1:0");
}

TEST(CidCMapTest, AnEntryOverALargerRangeWinsOnlyForItsCode) {
  const CidCMap cmap(
      "1 begincodespacerange <0000> <FFFF> endcodespacerange 1 begincidrange <0100> <01FF> 100 endcidrange "
      "1 begincidchar <0150> 9 endcidchar");
  // 0x014F gives 100 + 0x4F = 179 and 0x0151 gives 181, while 0x0150 gives 9 instead of 180.
  EXPECT_EQ(Codes(cmap, std::string("\x01\x4F\x01\x50\x01\x51", 6)), "2:179 2:9 2:181");
}

TEST(CidCMapTest, NamesTheCMapItBuildsOn) {
  const CidCMap cmap("/UniJIS-UTF16-H usecmap /CMapName /Custom def");
  EXPECT_FALSE(cmap.MapsCodes());
  // The base name comes without its leading slash, and naming a base alone does not make MapsCodes
  // true.
  EXPECT_EQ(cmap.BaseName(), "UniJIS-UTF16-H");
}

TEST(CidCMapTest, DamagedSectionsEndQuietly) {
  // In turn: a code cut off, a range running backwards, a code of five bytes, a codespace range
  // without its end, and a negative CID.
  for (const char* text : {"1 begincidrange <0100> <01", "begincidrange <01FF> <0100> 5 endcidrange",
                           "begincidchar <0102030405> 5", "begincodespacerange <00>", "begincidrange <00> <FF> -4"}) {
    const CidCMap cmap(text);
    EXPECT_FALSE(cmap.MapsCodes()) << text;
    // With nothing usable parsed, "ab" is read as one two-byte code with CID 0.
    EXPECT_EQ(Codes(cmap, "ab"), "2:0") << text;
  }
}

}  // namespace
