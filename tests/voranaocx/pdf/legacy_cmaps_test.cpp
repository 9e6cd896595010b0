/*
 * Checks how predefined CMap names select a legacy character set, how long each character is in
 * that set, and how characters convert to Shift_JIS. Lengths walks a string by the returned byte
 * counts, and the conversion appends to a string the caller owns.
 */
#include "voranaocx/pdf/legacy_cmaps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using voranaocx::pdf::LegacyCharset;

TEST(LegacyCMapsTest, NamesSelectTheirCharacterSet) {
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("GBK-EUC-V"), LegacyCharset::kGbk);
  // This name also starts with GBK but means another set, so a test for the bare prefix would
  // choose wrongly.
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("GBK2K-H"), LegacyCharset::kGb18030);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("HKscs-B5-H"), LegacyCharset::kBig5Hkscs);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("KSCms-UHC-HW-H"), LegacyCharset::kUhc);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("UniGB-UCS2-H"), LegacyCharset::kNone);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("90ms-RKSJ-H"), LegacyCharset::kNone);
  // The ISO-2022 ones by their whole name.
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("GB-H"), LegacyCharset::kGbRowCell);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("GBT-V"), LegacyCharset::kGbRowCell);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("GBT-EUC-H"), LegacyCharset::kEucCn);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("KSC-V"), LegacyCharset::kKscRowCell);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("CNS2-H"), LegacyCharset::kCnsPlane2);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("Hojo-V"), LegacyCharset::kJisX0212);
  // Unlike the GBT names, where the EUC form has a set of its own, this EUC form has none.
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("Hojo-EUC-H"), LegacyCharset::kNone);
  EXPECT_EQ(voranaocx::pdf::LegacyCharsetOf("GB-X"), LegacyCharset::kNone);
}

// The byte counts of the characters of a string, "1 2 4".
std::string Lengths(LegacyCharset charset, const std::string& codes) {
  std::string out;
  for (size_t k = 0; k < codes.size();) {
    const size_t length = voranaocx::pdf::LegacyCharLength(charset, codes, k);
    out += (out.empty() ? "" : " ") + std::to_string(length);
    // A length of 0 would keep this loop from ending.
    k += length;
  }
  return out;
}

TEST(LegacyCMapsTest, CharactersTakeTheirSetsLengthsAndStopAtTheEnd) {
  // After the lead byte 0x81 the second byte 0x30, a digit, marks a four-byte character, while
  // 0xD0 after 0xD6 makes two bytes.
  EXPECT_EQ(Lengths(LegacyCharset::kGb18030, "A\xD6\xD0\x81\x30\x81\x30"), "1 2 4");
  // 0x8E opens the four-byte form, whose second byte names the plane, here 0xA2 for plane 2.
  EXPECT_EQ(Lengths(LegacyCharset::kEucTw, "\x8E\xA2\xA1\xA1\xC4\xA1"), "4 2");
  // The last 0xC7 is a lead byte with nothing after it and counts as one byte, so the walk stays
  // inside the string.
  EXPECT_EQ(Lengths(LegacyCharset::kUhc, "\xC7\xD1\xC7"), "2 1");
  std::string sjis;
  voranaocx::pdf::AppendLegacyAsSjis(LegacyCharset::kGb18030, "\xD6\xD0", sjis);
  EXPECT_EQ(sjis, "\x92\x86");  // 中
}

TEST(LegacyCMapsTest, RowAndCellCodesAreTwoBytesOfThe94Set) {
  EXPECT_EQ(Lengths(LegacyCharset::kCnsPlane2, "\x21\x21\x44"), "2 1");
  std::string sjis;
  voranaocx::pdf::AppendLegacyAsSjis(LegacyCharset::kCnsPlane2, "\x21\x21", sjis);  // 乂, plane 2's first
  EXPECT_EQ(sjis, "\x98\xA7");
  // Both bytes must lie in 0x21 to 0x7E: the first case has the high bits set, the second starts
  // one too low, the third lacks its cell.
  for (const char* outside : {"\xA1\xA1", "\x20\x21", "\x21"}) {
    // The conversion appends, so what the previous step left must go first.
    sjis.clear();
    voranaocx::pdf::AppendLegacyAsSjis(LegacyCharset::kGbRowCell, outside, sjis);
    EXPECT_EQ(sjis, "\x81\xAC") << outside;  // the geta mark
  }
}

}  // namespace
