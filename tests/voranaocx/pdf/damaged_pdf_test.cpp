// Damaged and hostile files give what can be read, never more than the file
// holds, and always end.
#include <gtest/gtest.h>

#include <regex>

#include "tests/voranaocx/pdf/pdf_fixture.h"

namespace {

using pdf_test::ConvertToUtf8;
using pdf_test::FixtureBytes;

// Replaces the first match only. The pattern is an ECMAScript regular expression, so brackets need
// escaping, and a dollar sign in the replacement would be special. Without a match the bytes come
// back unchanged.
std::string Replace(std::string bytes, const std::string& pattern, const std::string& with) {
  return std::regex_replace(bytes, std::regex(pattern), with, std::regex_constants::format_first_only);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct DamageCase {
  const char* name;
  const char* pattern;
  const char* with;
};

class DamagedSjisFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSjisFileTest, StillGivesThePageText) {
  const std::string bytes = Replace(FixtureBytes("sjis_90ms.pdf"), GetParam().pattern, GetParam().with);
  // Without this check a pattern that no longer matches the fixture would test the undamaged file
  // and pass.
  ASSERT_NE(bytes, FixtureBytes("sjis_90ms.pdf"));
  EXPECT_NE(ConvertToUtf8(bytes).find("全文検索ABC"), std::string::npos);
}

// As one match is replaced, XrefOffsetsWrong redirects a single entry, the first in-use one with
// an offset below 1000, to byte 3. Swapping letters, as in startxerf, keeps the length, so the
// offsets in the file stay right. The two Kids cases put a loop in the page tree.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSjisFileTest,
    ::testing::Values(DamageCase{"LengthFarTooLarge", "/Length \\d+", "/Length 999999999"},
                      DamageCase{"LengthTooShort", "/Length \\d+", "/Length 3"},
                      DamageCase{"LengthMissing", "/Length \\d+", "/Lungth 1"},
                      DamageCase{"XrefPastTheEnd", "startxref\n\\d+", "startxref\n98765432"},
                      DamageCase{"XrefOffsetsWrong", "0000000\\d\\d\\d 00000 n", "0000000003 00000 n"},
                      DamageCase{"NoStartxref", "startxref", "startxerf"},
                      DamageCase{"NoTrailerRoot", "/Root 1 0 R", "/Rot 1 0 R"},
                      DamageCase{"KidsReferToTheTreeItself", "/Kids \\[3 0 R\\]", "/Kids [2 0 R 3 0 R 2 0 R]"},
                      DamageCase{"PageReferringToItsParentAsKid", "/Parent 2 0 R", "/Kids [2 0 R 3 0 R]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedPdfTest, AFileCutShortAnywhereEnds) {
  const std::string bytes = FixtureBytes("japanese.pdf");
  // The cuts fall at 0, 97, 194 and so on, the empty file included. Only the absence of an
  // exception is checked, as the text depends on the cut.
  for (size_t size = 0; size < bytes.size(); size += 97) EXPECT_NO_THROW(ConvertToUtf8(bytes.substr(0, size)));
}

TEST(DamagedPdfTest, AFileCutBeforeItsCrossReferenceKeepsItsPages) {
  const std::string bytes = FixtureBytes("japanese.pdf");
  const std::string text = ConvertToUtf8(bytes.substr(0, bytes.rfind("xref")));
  EXPECT_NE(text.find("全文検索は日本語の文書を探します。"), std::string::npos) << text;
}

TEST(DamagedPdfTest, FlippedBytesNeverCrash) {
  for (const char* name : {"japanese.pdf", "object_streams.pdf", "aes_128.pdf", "rc4_40.pdf", "identity_tounicode.pdf"}) {
    const std::string original = FixtureBytes(name);
    // The seed is fixed and starts again for each file, so a failure reported by name and round
    // can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 60; ++round) {
      std::string bytes = original;
      for (int flip = 0; flip < 8; ++flip) {
        // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
        seed = seed * 1103515245u + 12345u;
        // The mask is between 1 and 255, never 0, so each flip changes its byte. The position
        // skips the lowest bits of the seed, which repeat after short periods in such a generator.
        bytes[(seed >> 8) % bytes.size()] ^= static_cast<char>(1 + (seed >> 3) % 255);
      }
      EXPECT_NO_THROW(ConvertToUtf8(bytes)) << name << " round " << round;
    }
  }
}

TEST(DamagedPdfTest, ALengthReferringToItsOwnStreamEnds) {
  // Object 4 is the content stream itself, so finding its length leads back to the object being
  // read.
  const std::string bytes = Replace(FixtureBytes("sjis_90ms.pdf"), "/Length \\d+", "/Length 4 0 R");
  EXPECT_NE(ConvertToUtf8(bytes).find("全文検索ABC"), std::string::npos);
}

TEST(DamagedPdfTest, FormsDrawingEachOtherManyTimesOverEnd) {
  // Ten to the fourteenth draws if all were made; the draws stop early and
  // the page goes on.
  EXPECT_EQ(pdf_test::FixtureText("forms_drawing_each_other.pdf"), "\r\nafter the forms\n--1/1--\n");
}

TEST(DamagedPdfTest, AnObjectNumberNearTheLimitIsFoundByTheScan) {
  // Without usable cross-reference data the scan finds the objects; a number
  // in the millions must cost no more than a small one.
  std::string bytes = Replace(FixtureBytes("sjis_90ms.pdf"), "startxref", "startxerf");
  // The leading newline keeps the pattern from matching the end of a longer number such as 14. The
  // reference in the page must be renamed with the object, or the page would lose its content.
  bytes = Replace(bytes, "\\n4 0 obj", "\n7777777 0 obj");
  bytes = Replace(bytes, "/Contents 4 0 R", "/Contents 7777777 0 R");
  EXPECT_NE(ConvertToUtf8(bytes).find("全文検索ABC"), std::string::npos);
}

}  // namespace
