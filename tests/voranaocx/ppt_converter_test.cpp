/*
 * Checks the text taken from PowerPoint data at two levels. Streams built in memory with Record,
 * Container and Chars go straight to TextAtoms, so each rule of the record walk shows alone.
 * Fixture files go through ConvertFixture and a whole Convert.
 */
#include "voranaocx/formats/ppt_converter.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/office_fixtures.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::OfficeFixturePath;
using voranaocx_test::Sjis;

// Eight header bytes come before the data: version, type and a 32-bit length, low byte first.
// Record(4008, "one") gives 00 00 A8 0F 03 00 00 00, then the three letters.
std::string Record(uint16_t type, std::string_view data, uint16_t version = 0) {
  std::string out;
  for (uint32_t v : {uint32_t{version}, uint32_t{type}}) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  for (int k = 0; k < 4; ++k) out += static_cast<char>(data.size() >> (8 * k));
  return out + std::string(data);
}
std::string Container(std::string_view records) { return Record(1000, records, 0xF); }
std::string Chars(std::string_view utf8) { return Record(4000, Encode("UTF-16LE", utf8)); }

// The stream is a std::string because record headers hold zero bytes, which would end a C string.
struct AtomCase {
  const char* name;
  std::string stream;
  std::string expected;
};

class PptTextAtoms : public ::testing::TestWithParam<AtomCase> {};

TEST_P(PptTextAtoms, GiveTheText) { EXPECT_EQ(CPptConverter::TextAtoms(GetParam().stream), GetParam().expected) << GetParam().name; }

// The record past the end keeps 10 of its 12 bytes: its header promises four, two are there, and
// none is written. The literal is split before "E" because a \x escape would take that letter as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Records, PptTextAtoms,
    ::testing::Values(
        AtomCase{"title and body end in CR", Container(Container(Chars("題名") + Chars("本文"))), Sjis("題名\r本文\r")},
        AtomCase{"8-bit atoms end in LF", Record(4008, "one") + Record(4008, "two"), "one\ntwo\n"},
        AtomCase{"8-bit atoms are folded", Record(4008, "\xA9\xB1\xC9\xD7\xE9"), ".\x81\x7D" "E\x81\x7E\xE9\n"},
        AtomCase{"other records give nothing", Record(1007, "abcd") + Record(4008, "x") + Record(2000, "zz"), "x\n"},
        AtomCase{"a record past the end stops the walk", Record(4008, "kept") + Record(4008, "lost").substr(0, 10), "kept\n"},
        AtomCase{"a header cut short stops the walk", Record(4008, "kept") + "\x00\x00", "kept\n"},
        AtomCase{"an empty stream", "", ""}));

// A fixture that can't be opened gives a marker, since an empty string would pass the tests that
// expect no text.
std::string ConvertFixture(const std::string& name) {
  platform::File file;
  if (!file.Open(OfficeFixturePath(name))) return "<cannot open>";
  return CPptConverter().Convert(file);
}

// Looks for each part on its own, so the order of the parts is not checked.
TEST(PptConverterTest, LibreOfficePresentationGivesEveryText) {
  const std::string text = ConvertFixture("sample.ppt");
  for (const char* part : {"スライドの題名\r", "本文の一行目", "本文の二行目", "セル一", "セル二", "セル三", "セル四",
                           "話者のノートです"}) {
    EXPECT_NE(text.find(Sjis(part)), std::string::npos) << part;
  }
}

TEST(PptConverterTest, EightBitAndUtf16Atoms) {
  EXPECT_EQ(ConvertFixture("text_atoms.ppt"),
            "Caf\xE9 . \x81\x7D 2\x81\x7E" "3 Et\xE9\n" + Sjis("日本語のスライド\r") + "last\n");
}

TEST(PptConverterTest, TextContentStreamIsTheText) {
  EXPECT_EQ(ConvertFixture("text_content.ppt"), Sjis("そのままの文字\r\n"));
}

TEST(PptConverterTest, NoCompoundFileOrNoStreamGivesNothing) {
  EXPECT_EQ(ConvertFixture("sample.doc"), "");
  EXPECT_EQ(ConvertFixture("sjis.rtf"), "");
  EXPECT_EQ(ConvertFixture("loop.cfb"), "");
}

}  // namespace
}  // namespace voranaocx
