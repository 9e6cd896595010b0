#include <gtest/gtest.h>

#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/unicode_to_sjis.h"

namespace {

using namespace voranaocx::pdf;

struct CidRun {
  uint32_t firstCid;
  uint32_t count;
  uint16_t firstCode;
};

TEST(CidTableTest, GivesTheShiftJisCodesOfThePublishedCMap) {
  const CidRun runs[] = {{231, 94, 0x20}, {326, 64, 0xA0}, {633, 63, 0x8140}, {8359, 63, 0xED40}};
  for (const CidRun& run : runs)
    for (uint32_t k = 0; k < run.count; ++k) EXPECT_EQ(CidToSjis(run.firstCid + k), run.firstCode + k) << run.firstCid + k;
}

TEST(CidTableTest, MapsProportionalQuotesToFullWidthOnes) {
  EXPECT_EQ(CidToSjis(96), 0x8166);
  EXPECT_EQ(CidToSjis(98), 0x8165);
  EXPECT_EQ(CidToSjis(108), 0x8167);
  EXPECT_EQ(CidToSjis(122), 0x8168);
}

TEST(CidTableTest, UnreachedCidsGiveAWhiteSquare) {
  EXPECT_EQ(CidToSjis(0), kWhiteSquare);
  EXPECT_EQ(CidToSjis(8999 + 1), kWhiteSquare);
  EXPECT_EQ(CidToSjis(0xFFFFFFFF), kWhiteSquare);
}

TEST(GlyphTableTest, GivesPlainTexts) {
  EXPECT_STREQ(GlyphText("A"), "A");
  EXPECT_STREQ(GlyphText("Aacute"), "A");
  EXPECT_STREQ(GlyphText("AE"), "AE");
  EXPECT_STREQ(GlyphText("trademark"), "TM");
  EXPECT_STREQ(GlyphText("threequarters"), "3/4");
  EXPECT_STREQ(GlyphText("yen"), "\\");
  for (const char* silent : {"Eth", "Euro", "sterling", "thorn"}) EXPECT_STREQ(GlyphText(silent), "") << silent;
  EXPECT_EQ(GlyphText("uni3042"), nullptr);
}

TEST(GlyphTableTest, EncodingsPlaceGlyphsAtTheirCodes) {
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kStandard, 0xE1), "AE");
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kStandard, 0x27), "'");
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kWinAnsi, 0xE9), "e");
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kMacRoman, 0x8E), "e");
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kStandard, 0x80), "");
}

TEST(VerticalFormTest, MapsToTheOrdinaryForms) {
  EXPECT_EQ(UnverticalSjis(0xEB41), 0x8141);
  EXPECT_EQ(UnverticalSjis(0xEB42), 0x8142);
  EXPECT_EQ(UnverticalSjis(0xEC9F), 0x829F);
  EXPECT_EQ(UnverticalSjis(0xED95), 0x8395);
  EXPECT_EQ(UnverticalSjis(0xED96), 0x8396);
  EXPECT_EQ(UnverticalSjis(0xEB43), 0xEB43);
  EXPECT_EQ(UnverticalSjis(0x82A0), 0x82A0);
}

TEST(UnicodeToSjisTest, ConvertsThroughCodePage932) {
  EXPECT_EQ(UnicodeToSjis(0x3042), 0x82A0);  // あ
  EXPECT_EQ(UnicodeToSjis(0x65E5), 0x93FA);  // 日
  EXPECT_EQ(UnicodeToSjis(0x0041), 0x41);
  EXPECT_EQ(UnicodeToSjis(0xFF76), 0xB6);    // half-width ｶ
  EXPECT_EQ(UnicodeToSjis(0x2170), 0xFA40);  // small roman numeral one: the IBM code page prefers
  EXPECT_EQ(UnicodeToSjis(0x0E01), 0);       // Thai: none
}

}  // namespace
