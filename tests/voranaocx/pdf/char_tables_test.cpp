#include <gtest/gtest.h>

#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/unicode_to_sjis.h"

namespace {

using namespace voranaocx::pdf;

struct CidCase {
  CidCollection collection;
  uint32_t cid;
  char32_t unicode;
};

// Samples of poppler-data's tables: ASCII, kana, kanji of the JIS 90 and
// JIS 2004 forms, the vertical forms, the last CID of Adobe-Japan1-7, and
// the other collections' own characters.
TEST(CidTableTest, GivesTheUnicodeOfEachCollectionsCids) {
  const CidCase cases[] = {
      {CidCollection::kJapan1, 34, 'A'},        {CidCollection::kJapan1, 96, 0x2019},
      {CidCollection::kJapan1, 633, 0x3000},    {CidCollection::kJapan1, 843, 0x3042},
      {CidCollection::kJapan1, 1481, 0x845B},   {CidCollection::kJapan1, 7652, 0x845B},
      {CidCollection::kJapan1, 7799, 0x9905},   {CidCollection::kJapan1, 7887, 0xFE11},
      {CidCollection::kJapan1, 23057, 0x9FA3},  {CidCollection::kKorea1, 3296, 0xD55C},
      {CidCollection::kKorea1, 1238, 0xAE00},   {CidCollection::kGB1, 1771, 0x845B},
      {CidCollection::kCNS1, 4339, 0x9905},
  };
  for (const CidCase& c : cases)
    EXPECT_EQ(CidToUnicode(c.collection, c.cid), c.unicode) << static_cast<int>(c.collection) << " " << c.cid;
}

TEST(CidTableTest, CidsBeyondTheBmpComeFromTheirOwnList) {
  // Adobe-Japan1 CID 20000 and the first and last of its wide ones.
  EXPECT_EQ(CidToUnicode(CidCollection::kJapan1, 19999), 0x9A23);
  for (uint32_t cid = 0; cid < 23058; ++cid) {
    const char32_t unicode = CidToUnicode(CidCollection::kJapan1, cid);
    if (unicode > 0xFFFF) {
      EXPECT_GE(unicode, 0x20000u) << cid;
      return;
    }
  }
  ADD_FAILURE() << "no CID beyond the BMP";
}

TEST(CidTableTest, UnmappedAndUnknownCidsGiveNothing) {
  EXPECT_EQ(CidToUnicode(CidCollection::kJapan1, 0), 0u);
  EXPECT_EQ(CidToUnicode(CidCollection::kJapan1, 23058), 0u);
  EXPECT_EQ(CidToUnicode(CidCollection::kKorea1, 0xFFFFFFFF), 0u);
}

TEST(CidTableTest, OrderingsSelectTheirCollections) {
  EXPECT_EQ(CidCollectionOf("Korea1"), CidCollection::kKorea1);
  EXPECT_EQ(CidCollectionOf("GB1"), CidCollection::kGB1);
  EXPECT_EQ(CidCollectionOf("CNS1"), CidCollection::kCNS1);
  EXPECT_EQ(CidCollectionOf("Japan1"), CidCollection::kJapan1);
  EXPECT_EQ(CidCollectionOf("Japan2"), CidCollection::kJapan1);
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
