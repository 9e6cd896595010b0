/*
 * Checks Word conversion from the inside out: the handling of marks and fields, the piece table,
 * the choice of table stream, and then whole files. PieceTable builds the raw streams and
 * Word97Document puts a header over them, so one set of bytes serves both PieceTableText and
 * CWordConverter::WordText. The file tests go through ConvertFile, which also covers input that is
 * not a Word document. Expected texts are Shift_JIS unless a test converts them back.
 */
#include "voranaocx/formats/word_converter.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/codepage.h"
#include "tests/support/temp_tree.h"
#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/office_fixtures.h"
#include "voranaocx/formats/word_pieces.h"
#include "voranaocx/formats/word_text.h"

namespace voranaocx {
namespace {
using voranaocx_test::OfficeFixturePath;
using voranaocx_test::ReadFixture;
using voranaocx_test::Sjis;

std::string ConvertFile(const std::string& path) {
  platform::File file;
  // The marker keeps a missing fixture from passing the cases that expect an empty text.
  if (!file.Open(path)) return "<cannot open>";
  return CWordConverter().Convert(file);
}

std::string ConvertBytes(std::string_view content) {
  testing_support::TempTree tree;
  return ConvertFile(tree.Write("file.doc", content));
}

struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

class WordPostProcessing : public ::testing::TestWithParam<TextCase> {};

TEST_P(WordPostProcessing, GivesTheText) {
  EXPECT_EQ(PostProcessWordText(GetParam().input), GetParam().expected) << GetParam().name;
}

// In these inputs 0x13 opens a field, 0x14 separates its instruction from its result and 0x15
// closes it. A hyperlink shows its result, a page number shows nothing, and an equation is built
// from the instruction, with the ruby reading placed after its base text. Nested fields are
// resolved inside the outer result, so the PAGEREF within the table of contents does give its "1".
// Literals are split where the next letter would be read as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Marks, WordPostProcessing,
    ::testing::Values(
        TextCase{"tab and paragraph", "A\tB\r", "A\tB\r\n"},
        TextCase{"cell end, line break, page break", "a\x07" "b\x0B" "c\x0C" "d", "a\tb\r\nc" "d"},
        TextCase{"stray separator and field end", "a\x14" "b\x15" "c", "abc"},
        TextCase{"hyperlink shows its text", "see \x13 HYPERLINK \"http://x/\" \x14shown\x15 end", "see shown end"},
        TextCase{"names compare case-blind", "\x13 hyperlink \x14t\x15", "t"},
        TextCase{"page number shows nothing", "p\x13 PAGE \x14" "3\x15.", "p."},
        TextCase{"ruby equation", Sjis("\x13 EQ \\o\\ad(\\s\\up 9(かんじ),漢字)\x15です"), Sjis("漢字(かんじ)です")},
        TextCase{"enclosed character", Sjis("\x13 EQ \\x(囲)\x15"), Sjis("(囲)")},
        TextCase{"accent equation", "\x13 EQ \\ac(a,b)\x15", "(b)"},
        TextCase{"merge field", "\x13 MERGEFIELD name \x14<name>\x15!", "<name>!"},
        TextCase{"hyperlink inside a table of contents",
                 "\x13 TOC \\o \x14\x13 HYPERLINK \\l \"_Toc1\" \x14Intro\t\x13 PAGEREF _Toc1 \\h \x14" "1\x15\x15 more\x15!",
                 "Intro\t1 more!"},
        TextCase{"field without an end", "a\x13 HYPERLINK \x14text", "atext"},
        TextCase{"field text is at most 1023 bytes", "\x13 HYPERLINK \x14" + std::string(2000, 'x') + "\x15",
                 std::string(1023, 'x')}));

// A table stream with a property block, a filler and the piece list, and a
// document holding one 16-bit and one 8-bit piece.
struct PieceTable {
  std::string document = std::string(0x1000, '\0');
  // The ten bytes in front make the block start at a nonzero offset, so code that ignored
  // clxOffset would fail.
  std::string table = std::string(10, '\0');
  uint32_t clxOffset = 10;

  PieceTable() {
    const std::string utf16 = voranaocx_test::Encode("UTF-16LE", "日本\r");
    document.replace(0x400, utf16.size(), utf16);
    document.replace(0x800, 5, "Caf\xC9\xB1");
    // A block of type 1 with length 2 and the bytes "zz", then two zero fillers, then the type
    // byte 2 of the piece list. The tests below change or cut the table at offsets 5, 7 and 8 of
    // this layout.
    table += std::string("\x01\x02\x00zz\x00\x00\x02", 8);
    // Three positions of 4 bytes and two descriptors of 8 make 28.
    Put32(28);  // lcb: 2 pieces
    // Piece n runs from position n to the next one: 0 to 3 are the three characters at 0x400, and
    // 3 to 8 the five at 0x800.
    for (uint32_t cp : {0u, 3u, 8u}) Put32(cp);
    // Bit 30 marks an 8-bit piece and its offset is stored doubled: 0x40001000 without the bit is
    // 0x1000, and half of that is 0x800.
    for (uint32_t fc : {0x400u, 0x40001000u}) {
      table += std::string(2, '\0');
      Put32(fc);
      table += std::string(2, '\0');
    }
  }
  void Put32(uint32_t v) {
    for (int k = 0; k < 4; ++k) table += static_cast<char>(v >> (8 * k));
  }
  std::optional<std::string> Text() const {
    // The length runs to the table's end, so a test that resizes the table also shortens the
    // block.
    return PieceTableText(document, table, clxOffset, static_cast<uint32_t>(table.size() - clxOffset));
  }
};

TEST(WordPieceTableTest, ReadsSixteenAndEightBitPieces) {
  // The 8-bit bytes are not copied as they are: C9 is folded to E and B1 becomes the two bytes 81
  // 7D.
  EXPECT_EQ(PieceTable().Text(), Sjis("日本\r") + "CafE\x81\x7D");
}

TEST(WordPieceTableTest, UnknownBlockGivesNothing) {
  PieceTable pieces;
  pieces.table[pieces.clxOffset + 5] = 7;  // in place of the filler
  // Nullopt reports a block that is not understood; a missing list gives an empty text instead.
  // WordText prints its message in the first case.
  EXPECT_EQ(pieces.Text(), std::nullopt);
}

TEST(WordPieceTableTest, NoPieceListGivesTheEmptyText) {
  PieceTable pieces;
  pieces.table.resize(pieces.clxOffset + 7);
  EXPECT_EQ(pieces.Text(), std::string());
  EXPECT_EQ(PieceTableText(pieces.document, pieces.table, 1000, 10), std::string());
  // The list's type byte is the table's last.
  pieces.table.resize(pieces.clxOffset + 8);
  EXPECT_EQ(pieces.Text(), std::string());
}

TEST(WordPieceTableTest, StopsBeforeAPieceOutsideTheDocument) {
  PieceTable pieces;
  // One byte of the second piece is still inside the document, but the piece is dropped whole and
  // the text before it is kept.
  pieces.document.resize(0x801);
  EXPECT_EQ(pieces.Text(), Sjis("日本\r"));
}

// A Word 97 "WordDocument" stream over the piece table above, its table
// stream chosen by the flags.
std::string Word97Document(const PieceTable& pieces, bool table1) {
  std::string document = pieces.document;
  auto put = [&document](size_t at, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) document[at + k] = static_cast<char>(v >> (8 * k));
  };
  // All fields lie below offset 426, so they do not touch the text of the pieces, which starts at
  // 0x400.
  put(0, 0xA5EC, 2);
  put(2, 193, 2);  // nFib
  // Flag 0x0200 selects the second table argument of WordText, and without it the first is used.
  put(10, table1 ? 0x0200 : 0, 2);
  put(418, pieces.clxOffset, 4);
  put(422, static_cast<uint32_t>(pieces.table.size() - pieces.clxOffset), 4);
  return document;
}

TEST(WordConverterTest, Word97TextFromTheChosenTableStream) {
  PieceTable pieces;
  // WordText also runs the handling of marks, so the paragraph's CR is now CR LF, unlike in the
  // piece table tests.
  const std::string expected = Sjis("日本\r\n") + "CafE\x81\x7D";
  EXPECT_EQ(CWordConverter::WordText(Word97Document(pieces, true), std::nullopt, pieces.table), expected);
  EXPECT_EQ(CWordConverter::WordText(Word97Document(pieces, false), pieces.table, std::nullopt), expected);
  // The chosen table stream is missing.
  EXPECT_EQ(CWordConverter::WordText(Word97Document(pieces, true), pieces.table, std::nullopt), "");
}

TEST(WordConverterTest, UnknownPieceTableBlockGivesNothingAndOneLine) {
  PieceTable pieces;
  // Changes the type of the first block, so reading fails before any piece is reached.
  pieces.table[pieces.clxOffset] = 9;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CWordConverter::WordText(Word97Document(pieces, true), std::nullopt, pieces.table), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Unknown type of 'fastsaved' format\n");
}

TEST(WordConverterTest, PlainTextPassesUnchanged) {
  // The lone LF stays, so no line-end rule is applied to plain text here.
  const std::string text = "just text\r\nand \x82\xA0 more\n";
  EXPECT_EQ(ConvertBytes(text), text);
}

TEST(WordConverterTest, RtfGoesToTheRtfConverter) { EXPECT_EQ(ConvertBytes("{\\rtf1\\pard Hi\\par}"), "Hi\r\n"); }

TEST(WordConverterTest, ZipGivesNothing) { EXPECT_EQ(ConvertBytes(std::string("PK\x03\x04rest", 8)), ""); }

// textEnd counts from the start of the file, header included, and is stored low byte first: 128 +
// 5 is 133 and gives "Write", the first five bytes after the header.
std::string WriteFile(uint16_t textEnd, std::string_view text) {
  std::string file("\x31\xBE\0\0\0\xAB", 6);
  file.resize(128, '\0');
  file[14] = static_cast<char>(textEnd & 0xFF);
  file[15] = static_cast<char>(textEnd >> 8);
  return file + std::string(text);
}

TEST(WordConverterTest, WriteFileGivesItsText) {
  // The end is accepted only between the header and the file's size. With 1128 or 100 the file
  // comes back with its 128 header bytes.
  EXPECT_EQ(ConvertBytes(WriteFile(128 + 5, "Write and more")), "Write");
  // A file shorter than its header claims is returned whole.
  const std::string shortFile = WriteFile(128 + 1000, "short");
  EXPECT_EQ(ConvertBytes(shortFile), shortFile);
  // An end before the text's start is no length at all.
  const std::string endBeforeStart = WriteFile(100, "text");
  EXPECT_EQ(ConvertBytes(endBeforeStart), endBeforeStart);
}

TEST(WordConverterTest, OldWordFileWithoutCompoundFile) {
  std::string file(600, '\0');
  file[1] = '\xA5';
  file[2] = 45;  // nFib
  // The text runs from 0x100 up to but not including 0x106, which is the six bytes of "Hello\r".
  file[24] = 0x00, file[25] = 0x01;  // fcMin 0x100
  file[28] = 0x06, file[29] = 0x01;  // fcMac 0x106
  file.replace(0x100, 6, "Hello\r");
  EXPECT_EQ(ConvertBytes(file), "Hello\r\n");
}

struct FixtureCase {
  const char* file;
  std::string expected;
};

class WordFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(WordFixtures, GiveTheirText) { EXPECT_EQ(ConvertFile(OfficeFixturePath(GetParam().file)), GetParam().expected); }

// Both Word 95 files must give the same text, and the encrypted one gives a fixed notice. The
// damaged files open on disk, so their empty result comes from the converter.
INSTANTIATE_TEST_SUITE_P(
    Files, WordFixtures,
    ::testing::Values(
        FixtureCase{"word95.doc", Sjis("ワード95の文書です。\r\n全文検索\tテスト ABC\r\n")},
        FixtureCase{"word95_single_byte.doc", Sjis("ワード95の文書です。\r\n全文検索\tテスト ABC\r\n")},
        FixtureCase{"encrypted.doc", "encrypted file.\n"},
        // An intact stream of plain bytes comes through; damaged ones give nothing.
        FixtureCase{"streams_v3.cfb", voranaocx_test::FixturePattern(5000, 7)},
        FixtureCase{"loop.cfb", ""},
        FixtureCase{"size_beyond.cfb", ""},
        FixtureCase{"start_outside.cfb", ""},
        FixtureCase{"truncated.cfb", ""}));

// The Japanese runs of a reference tool's text: what both must contain.
std::set<std::string> JapaneseRuns(const std::string& utf8) {
  std::set<std::string> runs;
  std::string run;
  // The added line end closes a run that reaches the end of the text. Any ASCII byte ends a run,
  // so "表A字" gives two.
  for (char c : utf8 + "\n") {
    if (static_cast<unsigned char>(c) >= 0x80) {
      run += c;
    } else if (!run.empty()) {
      runs.insert(run);
      run.clear();
    }
  }
  return runs;
}

TEST(WordConverterTest, LibreOfficeDocumentAgreesWithCatdocAndAntiword) {
  const std::string text = platform::Cp932ToUtf8(ConvertFile(OfficeFixturePath("sample.doc")));
  for (const char* reference : {"sample.doc.catdoc.txt", "sample.doc.antiword.txt"}) {
    const auto runs = JapaneseRuns(ReadFixture(reference));
    // An empty reference would have no runs to compare and would pass, so a minimum is required
    // first.
    EXPECT_GT(runs.size(), 8u) << reference;
    // Only the runs are looked up, so spacing, ASCII text and order may differ from the reference.
    for (const std::string& run : runs) EXPECT_NE(text.find(run), std::string::npos) << reference << ": " << run;
  }
  for (const char* part : {"ヘッダーの文字", "脚注の本文", "東京\t大阪", "リンクは表示される文字です。\r\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(text.find("HYPERLINK"), std::string::npos);
}

}  // namespace
}  // namespace voranaocx
