/*
 * Covers the converters for three families of Japanese word processor files: CJtdConverter,
 * CMatsuConverter and COasysConverter. Whole documents are read from the fixture folder through
 * platform::File, and the file extension passed along decides how the Ichitaro and Oasys
 * converters read them. Finer rules are tested without files: the parameterized suites hand byte
 * strings to the static functions NewerStreamText, DocumentText and UnitText. Helpers in between
 * build those strings, because the formats differ in byte order and header layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/voranaocx/encodings.h"
#include "voranaocx/formats/jtd_converter.h"
#include "voranaocx/formats/matsu_converter.h"
#include "voranaocx/formats/oasys_converter.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::Sjis;

std::string FixturePath(const std::string& name) {
  // The environment must set KELPRA_SOURCE to the root of the source tree before these tests run.
  return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/jwp/" + name;
}

std::string Ichitaro(const std::string& name, std::string_view extension) {
  platform::File file;
  if (!file.Open(FixturePath(name))) return "<cannot open>";
  return CJtdConverter().Convert(file, extension);
}

std::string Oasys(const std::string& name, std::string_view extension) {
  platform::File file;
  // A marker text is returned instead of an empty string, because some tests below expect an empty
  // result and would pass with a missing fixture.
  if (!file.Open(FixturePath(name))) return "<cannot open>";
  return COasysConverter().Convert(file, extension);
}

TEST(IchitaroTest, DocumentLayoutBoxAndFootnote) {
  EXPECT_EQ(Ichitaro("sample.jtd", "jtd"), Sjis("一太郎の文書です。\r\n漢字[かんじ]ABC\t表\r\n語終わり\n枠の文字\n脚注の本文\n"));
}

TEST(IchitaroTest, OlderContainerFollowsItsBlockChain) {
  EXPECT_EQ(Ichitaro("older.jaw", "jaw"), Sjis("旧形式の一太郎\r\n│ABC終\r\n"));
}

TEST(IchitaroTest, OtherExtensionsGiveTheDocumentStreamAsItIs) {
  EXPECT_EQ(Ichitaro("older.jaw", "jtd"), "\n");  // no stream signature: no text
  // Just the length is checked here: 768 + 42 = 810 bytes.
  EXPECT_EQ(Ichitaro("sample.oas", "txt").size(), 768u + 42u);
}

std::string Units(std::string_view utf8) { return Encode("UTF-16BE", utf8); }
// High byte first, unlike the units of the Matsu cases further down.
std::string Unit(uint16_t u) { return {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)}; }
// Builds the smallest newer stream: signature, filler, text mark, a zero unit, the count and the
// units. The count is in 16-bit units, not bytes, so 10 bytes of text give 5. The case with the
// cut count leaves the filler out and is still read.
std::string Stream(std::string_view units) {
  const size_t count = units.size() / 2;
  return std::string("SsmgV.01") + std::string(12, '\0') + "TextV.01" + Unit(0) + Unit(static_cast<uint16_t>(count)) +
         std::string(units);
}

struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

class IchitaroBlocks : public ::testing::TestWithParam<TextCase> {};
TEST_P(IchitaroBlocks, Decode) { EXPECT_EQ(CJtdConverter::NewerStreamText(GetParam().input), GetParam().expected) << GetParam().name; }

// Damaged input must end cleanly with the text found so far. A control claiming 0x7FFF units is
// given up at the 0x1F behind it, so 'x' is dropped and 'y' kept. Three line codes in a row give
// two line ends.
INSTANTIATE_TEST_SUITE_P(
    Units, IchitaroBlocks,
    ::testing::Values(
        TextCase{"no signature", "TextV.01" + Unit(0) + Unit(1) + Unit('a'), ""},
        TextCase{"a count past the end is cut", std::string("SsmgV.01TextV.01") + Unit(0xFFFF) + Unit(0xFFFF) + Unit('a'), "a"},
        TextCase{"control length past the block ends at 0x001F",
                 Stream(Unit(0x1C) + Unit(0x30) + Unit(0x7FFF) + Unit('x') + Unit(0x1F) + Unit('y')), "\ty"},
        TextCase{"control cut at the block end", Stream(Unit('a') + Unit(0x1C)), "a"},
        TextCase{"line codes", Stream(Unit('a') + Unit(0x0B) + Unit(0x10) + Unit(0x0F) + Unit('b')), "a\r\n\r\nb"},
        TextCase{"a lone ruby end", Stream(Units("本") + Unit(0x1E)), Sjis("本]")}));

class MatsuDocuments : public ::testing::TestWithParam<TextCase> {};
TEST_P(MatsuDocuments, Decode) { EXPECT_EQ(CMatsuConverter::DocumentText(GetParam().input), GetParam().expected) << GetParam().name; }

// The identifier decides the header's length and where the two widths lie. It is stored low byte
// first, and a single byte is written for each width, so the values must stay below 256.
std::string MatsuHeader(uint16_t id, uint16_t lineWidth, uint16_t tabWidth) {
  std::string head(id == 0x4D1A ? 266 : 414, '\0');
  head[0] = static_cast<char>(id & 0xFF);
  head[1] = static_cast<char>(id >> 8);
  const size_t widthAt = id == 0x4D1A ? 88 : 92, tabAt = id == 0x4D1A ? 130 : 252;
  head[widthAt] = static_cast<char>(lineWidth);
  head[tabAt] = static_cast<char>(tabWidth);
  return head;
}
std::string Single(std::string_view text) {
  std::string out;
  // The braces matter: std::string{c, '\0'} is the character and a NUL, while round brackets would
  // make c copies of NUL, 97 of them for 'a'.
  for (char c : text) out += std::string{c, '\0'};
  return out;
}
// The length is given because the first byte is NUL, where a plain literal would end.
const std::string kTab("\x00\x82", 2);

// Tabs go to the next multiple of the tab width: from column 3 with width 8 that takes 8 - 3 = 5
// blanks. A line width of 2 wraps after 4 columns, and 0 does not wrap. JIS codes lie low byte
// first, so 41 34 is 0x3441, 漢.
INSTANTIATE_TEST_SUITE_P(
    Units, MatsuDocuments,
    ::testing::Values(
        TextCase{"tab at column 3 gives five blanks", MatsuHeader(0x4D01, 0, 8) + Single("abc") + kTab + Single("d"), "abc     d"},
        TextCase{"tab width 0 counts as 8", MatsuHeader(0x4D1A, 0, 0) + kTab + Single("d"), "        d"},
        TextCase{"tab width above 16 counts as 8", MatsuHeader(0x4D1A, 0, 17) + Single("a") + kTab + Single("d"), "a       d"},
        TextCase{"wrapped at twice the line width", MatsuHeader(0x4D01, 2, 8) + Single("abcdef"), "abcd\r\nef"},
        TextCase{"JIS characters", MatsuHeader(0x4D01, 0, 8) + std::string("\x41\x34\x7A\x3B", 4), Sjis("漢字")},
        TextCase{"a skipped run that never closes", MatsuHeader(0x4D01, 0, 8) + Single("a") + std::string("\0\xFE", 2) + Single("b"), "a"},
        TextCase{"an unknown identifier gives the file", "PK\x03\x04rest", "PK\x03\x04rest"}));

TEST(MatsuTest, Document) {
  platform::File file;
  ASSERT_TRUE(file.Open(FixturePath("sample.bun")));
  EXPECT_EQ(CMatsuConverter().Convert(file), Sjis("松の文書abc     x\r\n0123456789ABCDEFGHIJ\r\nKLMNOP\r\n終"));
}

TEST(OasysTest, OasDocument) { EXPECT_EQ(Oasys("sample.oas", "oas"), Sjis("オアシス\r\n段落\r\n第二　行①AB\r\n終")); }

TEST(OasysTest, Oa2AndOa3Documents) {
  // Both fixtures hold the same document, so one expected text shows that the two ways of reading
  // agree.
  const std::string expected = Sjis("親指シフト\r\nＡＢ①□end終");
  EXPECT_EQ(Oasys("sample.oa2", "oa2"), expected);
  EXPECT_EQ(Oasys("sample.oa3", "oa3"), expected);
}

// Files given under the wrong extension must yield an empty text, not stray bytes or a failure.
TEST(OasysTest, FilesWithoutTheirTextGiveNothing) {
  EXPECT_EQ(Oasys("sample.jtd", "oa3"), "");  // no stream list
  EXPECT_EQ(Oasys("sample.oas", "oa2"), "");  // no text record
  EXPECT_EQ(Oasys("sample.oa2", "oa3"), "");  // no compound file
}

class OasysUnits : public ::testing::TestWithParam<TextCase> {};
TEST_P(OasysUnits, Decode) { EXPECT_EQ(COasysConverter::UnitText(GetParam().input), GetParam().expected) << GetParam().name; }

// Some literals are split because a hex escape takes in all hex digits that follow: "\x1A" "cd" in
// one piece would be a single escape. After a new line code the bytes up to the next CR are
// dropped, so "xyz" vanishes; with no CR the rest of the text goes. A count of "ZZ" skips nothing
// beyond itself, so 'b' survives.
INSTANTIATE_TEST_SUITE_P(
    Units, OasysUnits,
    ::testing::Values(
        TextCase{"0x1A ends", "ab\x1A" "cd", "ab"},
        TextCase{"a lead byte at the end", "ab\x82", "ab"},
        TextCase{"control bytes dropped", "a\x01\x02" "b", "ab"},
        TextCase{"new line then skip to the next CR", "a\xEF\xA0xyz\r\nb", "a\r\nb"},
        TextCase{"new line without a CR after it", "a\xEF\xA1xyz", "a\r\n"},
        TextCase{"skip counts that run past the end", "a\xEF\xCCZZ" "b\xEF\xCC" "ff", "ab"},
        TextCase{"unmapped external character", "a\xEF\x50" "b", "ab"}));

}  // namespace
}  // namespace voranaocx
