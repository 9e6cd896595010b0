#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "voranaocx/pdf/pdf_text_extractor.h"

namespace {

using voranaocx::pdf::CPdfTextExtractor;
using voranaocx::pdf::FontTable;

// The text of one content stream shown without fonts (bytes copied as they are).
std::string Extract(const std::string& content, size_t limit = 100000) {
  CPdfTextExtractor extractor;
  std::string out;
  extractor.Extract(content, FontTable{}, out, limit);
  return out;
}

struct LayoutCase {
  const char* content;
  const char* text;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesSpacesAndLineBreaks) { EXPECT_EQ(Extract(GetParam().content), GetParam().text); }

// Every case starts at y = 700, 700 away from where the page began: one CR LF first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        // Courier-like advance: 600/1000 of size 10 per character, so "ab" ends at x 112.
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 21.3 0 Td (cd) Tj ET", "\r\nab cd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 20 0 Td (cd) Tj ET", "\r\nabcd"},
        LayoutCase{"BT /F1 10 Tf 12 TL 100 700 Td (ab) Tj T* (cd) Tj ET", "\r\nab\r\ncd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 0 -6 Td (cd) Tj ET", "\r\nab\r\ncd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 0 -4 Td (cd) Tj ET", "\r\nabcd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td [(A) -300 (B)] TJ ET", "\r\nA B"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td [(A) -200 (B)] TJ ET", "\r\nAB"},
        // Fake bold: the same text drawn again half a unit to the right.
        LayoutCase{"BT /F1 10 Tf 100 700 Td (bold) Tj 0.5 0 Td (bold) Tj ET", "\r\nbold"},
        LayoutCase{"BT /F1 10 Tf 12 TL 100 700 Td (a) Tj (b) ' ET", "\r\na\r\nb"},
        // Scaled text space: the gap is measured on the page, not in text space.
        LayoutCase{"BT /F1 1 Tf 10 0 0 10 100 700 Tm (ab) Tj 2.1 0 Td (cd) Tj ET", "\r\nabcd"},
        LayoutCase{"BT /F1 1 Tf 10 0 0 10 100 700 Tm (ab) Tj 3.3 0 Td (cd) Tj ET", "\r\nab cd"},
        // Outside a text object strings are no text; inline images are skipped whole.
        LayoutCase{"(outside) Tj BI /W 1 /H 1 ID BT (x) Tj ET EI BT 0 700 Td (in) Tj ET", "\r\nin"},
        // Marked-content dictionaries carry no page text.
        LayoutCase{"BT /Span << /ActualText (dup) /Lang (ja) >> BDC 0 700 Td (real) Tj EMC ET", "\r\nreal"},
        LayoutCase{"BT (never shown) ET", "never shown"}));

TEST(TextExtractorTest, AVeryLongShowIsWrittenWholeAndTheStreamGoesOn) {
  const std::string longText(3000, 'x');
  const std::string text = Extract("BT 0 700 Td (" + longText + ") Tj 0 -20 Td (after) Tj ET");
  EXPECT_EQ(text, "\r\n" + longText + "\r\nafter");
}

TEST(TextExtractorTest, OutputStopsAtTheLimit) {
  EXPECT_EQ(Extract("BT 0 700 Td (abcdefgh) Tj ET", 5), "\r\nabc");
}

TEST(TextExtractorTest, DamagedStreamsEnd) {
  for (const char* content : {"BT (unclosed", "BT <4142", "BT [(a) -300", "BT 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "
                              "17 18 19 20 21 22 cm Tm Td ET", "BI no end", "Q Q Q q q cm cm Tf Tf"})
    EXPECT_NO_THROW(Extract(content));
  EXPECT_EQ(Extract("BT 0 700 Td (shown) Tj (unclosed"), "\r\nshown");
}

}  // namespace
