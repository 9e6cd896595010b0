/*
 * Checks the lookups that turn PDF character codes into text: CIDs to UTF-16 by collection, glyph
 * names and encoded bytes to narrow strings, vertical Shift_JIS codes to ordinary ones, and
 * Unicode to Shift_JIS. The tests share no state and can run in any order. The lookups signal a
 * miss differently: an empty string for a CID, a null pointer for a glyph name, 0 for a Shift_JIS
 * code.
 */
#include <gtest/gtest.h>

#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/unicode_to_sjis.h"

namespace {

using namespace voranaocx::pdf;

// The text is a string, not one character, because a CID can stand for several: 8189 gives "sec",
// and 13706 needs a surrogate pair.
struct CidCase {
  CidCollection collection;
  uint32_t cid;
  std::u16string text;
};

// Samples of Adobe's CID-to-Unicode CMaps: ASCII, kana, kanji of the JIS 90
// and JIS 2004 forms, a vertical form (as its ordinary character), CIDs the
// older tables lacked (squared words, a kanji with its variation selector
// dropped, an enclosed digit), a kanji beyond the BMP, the last CIDs of
// Adobe-Japan1-7, and the other collections' own characters.
TEST(CidTableTest, GivesTheTextOfEachCollectionsCids) {
  const CidCase cases[] = {
      {CidCollection::kJapan1, 34, u"A"},         {CidCollection::kJapan1, 61, u"\\"},
      {CidCollection::kJapan1, 96, u"\u2019"},     {CidCollection::kJapan1, 633, u"\u3000"},
      {CidCollection::kJapan1, 843, u"\u3042"},    {CidCollection::kJapan1, 1481, u"\u845B"},
      {CidCollection::kJapan1, 7652, u"\u845B"},   {CidCollection::kJapan1, 7799, u"\u9905"},
      {CidCollection::kJapan1, 7887, u"\u3001"},   {CidCollection::kJapan1, 12000, u"\u30D1\u30B9\u30AB\u30EB"},
      {CidCollection::kJapan1, 8189, u"sec"},       {CidCollection::kJapan1, 8321, u"\u6709\u9650\u4F1A\u793E"},
      {CidCollection::kJapan1, 7408, u"\u9DED"},   {CidCollection::kJapan1, 8228, u"\uFF10"},
      {CidCollection::kJapan1, 8061, u"\U0001F100"}, {CidCollection::kJapan1, 23057, u"\u9FA3"},
      {CidCollection::kJapan1, 13706, u"\U00020BB7"},
      {CidCollection::kJapan1, 23059, u"\u32FF"},  {CidCollection::kKorea1, 3296, u"\uD55C"},
      {CidCollection::kKorea1, 1238, u"\uAE00"},   {CidCollection::kGB1, 1771, u"\u845B"},
      {CidCollection::kCNS1, 4339, u"\u9905"},     {CidCollection::kKR, 1, u" "},
  };
  // The collection is cast because a scoped enum has no stream output of its own.
  for (const CidCase& c : cases)
    EXPECT_EQ(CidText(c.collection, c.cid), c.text) << static_cast<int>(c.collection) << " " << c.cid;
}

// CIDs 1 to 23059 are checked; EXPECT rather than ASSERT lets one run list every gap.
TEST(CidTableTest, EveryCidOfTheCollectionsHasAText) {
  for (uint32_t cid = 1; cid < 23060; ++cid) EXPECT_FALSE(CidText(CidCollection::kJapan1, cid).empty()) << cid;
}

TEST(CidTableTest, TheMissingGlyphAndUnknownCidsGiveNothing) {
  EXPECT_TRUE(CidText(CidCollection::kJapan1, 0).empty());
  // 23060 is the first CID past the last one, 23059, so this catches a bound that is off by one.
  EXPECT_TRUE(CidText(CidCollection::kJapan1, 23060).empty());
  EXPECT_TRUE(CidText(CidCollection::kKorea1, 0xFFFFFFFF).empty());
}

TEST(CidTableTest, OrderingsSelectTheirCollections) {
  EXPECT_EQ(CidCollectionOf("Korea1"), CidCollection::kKorea1);
  EXPECT_EQ(CidCollectionOf("GB1"), CidCollection::kGB1);
  EXPECT_EQ(CidCollectionOf("CNS1"), CidCollection::kCNS1);
  EXPECT_EQ(CidCollectionOf("KR"), CidCollection::kKR);
  EXPECT_EQ(CidCollectionOf("Japan1"), CidCollection::kJapan1);
  // An ordering that matches no collection falls back to Japan1 rather than failing.
  EXPECT_EQ(CidCollectionOf("Japan2"), CidCollection::kJapan1);
}

TEST(GlyphTableTest, GivesPlainTexts) {
  EXPECT_STREQ(GlyphText("A"), "A");
  EXPECT_STREQ(GlyphText("Aacute"), "A");
  EXPECT_STREQ(GlyphText("AE"), "AE");
  EXPECT_STREQ(GlyphText("trademark"), "TM");
  EXPECT_STREQ(GlyphText("threequarters"), "3/4");
  // Byte 0x5C is the yen sign in JIS X 0201 and the backslash in ASCII, so the yen glyph comes out
  // as a backslash.
  EXPECT_STREQ(GlyphText("yen"), "\\");
  // An empty string marks a glyph that is known but has no text, which callers can tell from the
  // null of an unknown name.
  for (const char* silent : {"Eth", "Euro", "sterling", "thorn"}) EXPECT_STREQ(GlyphText(silent), "") << silent;
  EXPECT_EQ(GlyphText("uni3042"), nullptr);
}

TEST(GlyphTableTest, EncodingsPlaceGlyphsAtTheirCodes) {
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kStandard, 0xE1), "AE");
  EXPECT_STREQ(EncodedGlyphText(SimpleEncoding::kStandard, 0x27), "'");
  // 0xE9 here and 0x8E in MacRoman are the same accented e, and both lose the accent.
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
  // The mapped codes lie 0x6A00 above their ordinary forms (0xEB41 - 0x6A00 = 0x8141), but 0xEB43
  // stays as it is, so the subtraction must not cover the whole row.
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
