/*
 * Checks the text taken from RTF, given as a string and compared as Shift_JIS bytes. A table of
 * short documents holds one rule a row: which groups are dropped, how escapes and Unicode
 * characters become bytes, and which controls give tabs or line ends. Two fixture files then put
 * many of these rules together, one compared whole and one searched for its parts.
 */
#include "voranaocx/formats/rtf_converter.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/office_fixtures.h"

namespace voranaocx {
namespace {
using voranaocx_test::ReadFixture;
using voranaocx_test::Sjis;

// Each call has a converter of its own, so no group depth or fallback count passes from one case
// to the next.
std::string Rtf(std::string_view rtf) { return CRtfConverter().Convert(rtf); }

struct RtfCase {
  const char* name;
  const char* rtf;
  const char* expected;  // UTF-8, compared in Shift_JIS
};

class RtfConverterCases : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfConverterCases, GivesTheText) {
  EXPECT_EQ(Rtf(GetParam().rtf), Sjis(GetParam().expected)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RtfConverterCases,
    ::testing::Values(
        RtfCase{"header tables are not text", "{\\rtf1{\\fonttbl{\\f0 Mincho;}}\\pard Hello\\par World}",
                "Hello\r\nWorld"},
        RtfCase{"plain also starts the text", "{\\rtf1{\\fonttbl{\\f0 Mincho;}}\\plain x}", "x"},
        RtfCase{"text before the first paragraph control", "{\\rtf1 Hello first\\par World\\par}",
                "Hello first\r\nWorld\r\n"},
        RtfCase{"every header table is skipped",
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Mincho;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
                "{\\info{\\title T}{\\author A}}{\\listtable{\\list x}}{\\*\\generator G;}Body}",
                "Body"},
        RtfCase{"the blank after a control word is no text", "{\\rtf1\\pard \\'8f\\'c6\\'8d\\'87{\\b \\'82\\'63\\'82\\'77}}",
                "照合ＤＸ"},
        RtfCase{"a second blank is text", "{\\rtf1\\pard a\\b  b}", "a b"},
        RtfCase{"escaped pair", "{\\rtf1\\pard \\'93\\'fa\\'96\\'7B}", "日本"},
        RtfCase{"backslash as trail byte", "{\\rtf1\\pard \\'95\\\\\\'83\\\\}", "表ソ"},
        RtfCase{"escaped braces outside a character", "{\\rtf1\\pard a\\{b\\}c\\\\d}", "abcd"},
        RtfCase{"picture group", "{\\rtf1\\pard a{\\pict\\pngblip 0123abcd}b}", "ab"},
        RtfCase{"object group", "{\\rtf1\\pard a{\\object{\\objdata 01ff}{\\result x}}b}", "ab"},
        RtfCase{"starred destination", "{\\rtf1\\pard a{\\*\\bkmkstart mark}b{\\*\\annotation{\\pard note}}c}", "abc"},
        RtfCase{"starred footnote is text", "{\\rtf1\\pard a{\\*\\footnote\\pard note}b{\\*\\footnotes x}}", "anoteb"},
        RtfCase{"field shows its result", "{\\rtf1\\pard {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        RtfCase{"field instruction without star", "{\\rtf1\\pard {\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
        RtfCase{"unicode with question mark fallback", "{\\rtf1\\pard \\u26085?\\u26412?}", "日本"},
        RtfCase{"unicode with escaped fallback", "{\\rtf1\\pard \\u26085\\'3f!}", "日!"},
        RtfCase{"negative unicode", "{\\rtf1\\pard \\u-255?}", "！"},
        RtfCase{"unicode without Shift_JIS form", "{\\rtf1\\pard \\u8364?x}", "〓x"},
        RtfCase{"uc2 with code page 932 fallback", "{\\rtf1\\pard\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b}", "日本"},
        RtfCase{"uc0 has no fallback", "{\\rtf1\\pard\\uc0\\u26085 x}", "日x"},
        RtfCase{"uc ends with its group", "{\\rtf1\\pard{\\uc2\\u26085 ab}\\u26412 cd}", "日本d"},
        RtfCase{"fallback ends at a group end", "{\\rtf1\\pard{\\uc3\\u26085 a}b}", "日b"},
        RtfCase{"tabs, cells, lines and rows", "{\\rtf1\\pard a\\tab b\\cell c\\line d\\row e}", "a\tb\tc\r\nd\r\ne"},
        RtfCase{"binary data is skipped", "{\\rtf1\\pard a{\\pict\\bin3 }}}}b}", "ab"},
        RtfCase{"shape property names", "{\\rtf1\\pard {\\sp{\\sn fillColor}{\\sv 255}}x}", "x"},
        RtfCase{"list text", "{\\rtf1\\pard {\\pntxtb (}x}", "x"},
        RtfCase{"raw line ends and 8-bit bytes are no text", "{\\rtf1\\pard a\r\nb\xe9}", "ab"},
        RtfCase{"unbalanced groups", "}}}{\\rtf1\\pard a{{{b", "ab"}));

// The one digit counts as the high half of the byte, so 8 gives 80. That byte alone is no UTF-8,
// so the case can't stand in the table, whose expected texts go through Sjis.
TEST(RtfConverterTest, EscapeCutShortByTheEnd) { EXPECT_EQ(Rtf("{\\rtf1\\pard a\\'8"), "a\x80"); }

// Compared whole, so a stray character or a lost line end anywhere in the file fails it.
TEST(RtfConverterTest, HandWrittenCodePage932File) {
  EXPECT_EQ(Rtf(ReadFixture("sjis.rtf")),
            Sjis("手書きのRTF\r\n表ソの字\r\n照合ＤＸ\r\nリンク\r\n日本\r\n"));
}

TEST(RtfConverterTest, LibreOfficeFileWithUnicodeCharacters) {
  const std::string text = Rtf(ReadFixture("sample.rtf"));
  for (const char* line : {"ヘッダーの文字\r\n", "本文の段落です。全文検索のテスト。\r\n", "照合ＤＸの結果\r\n",
                           "脚注の本文", "リンクは表示される文字です。\r\n", "東京\t大阪", "名古屋\t福岡", "最後の段落。"}) {
    EXPECT_NE(text.find(Sjis(line)), std::string::npos) << line;
  }
  EXPECT_EQ(text.find('?'), std::string::npos);
  // The link's shown text is wanted, its field instruction is not.
  EXPECT_EQ(text.find("HYPERLINK"), std::string::npos);
  EXPECT_EQ(text.find("Default Page Style"), std::string::npos);
}

}  // namespace
}  // namespace voranaocx
