/*
 * Feeds CZipDocConverter small archives and damaged files written to a temporary tree, and
 * compares the text it returns, in Shift_JIS bytes, with what a search should see. The fixture's
 * Convert zips a member list under a given extension, runs a new converter on it and returns the
 * text; Word, Content and Sheet wrap a fragment in the markup of a full part. The extension picks
 * the kind of document, and the order of the members is part of several tests, since some text
 * follows archive order and some does not. The later tests cover size limits, encryption marks,
 * broken input and reuse of one converter.
 */
#include "voranaocx/zipdoc/zip_doc_converter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file.h"
#include "tests/support/temp_tree.h"
#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/zip_writer.h"
#include "voranaocx/storage/compound_file.h"

namespace voranaocx {
namespace {
using voranaocx_test::Sjis;
using voranaocx_test::ZipMembers;

constexpr std::string_view kWordStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
constexpr std::string_view kWordEnd = "</w:body></w:document>";

// Owns the temporary tree that the archives are written to. The helpers write to one fixed name
// per extension, so a second call with the same extension in a test replaces the earlier file;
// tests that need two files at once choose their own paths.
class ZipDocConverterTest : public ::testing::Test {
 protected:
  // The text of an archive of members named name.extension.
  std::string Convert(const ZipMembers& members, const std::string& extension, ZipDocLimits limits = {}) {
    const std::string path = tree_.Path("doc." + extension);
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A failed
    // write is reported here and the conversion still runs.
    EXPECT_TRUE(voranaocx_test::WriteZip(path, members));
    // A new converter for each call keeps one conversion from affecting the next;
    // AConverterUsedAgainStartsAfresh covers a shared one.
    return CZipDocConverter(limits).Convert(path, extension);
  }
  std::string Word(std::string_view body) {
    return Convert({{"word/document.xml", std::string(kWordStart) + std::string(body) + std::string(kWordEnd)}},
                   "docx");
  }
  std::string ConvertFile(std::string_view content, const std::string& extension) {
    const std::string path = tree_.Write("file." + extension, content);
    return CZipDocConverter().Convert(path, extension);
  }

  testing_support::TempTree tree_;
};

TEST_F(ZipDocConverterTest, WordParagraphJoinsItsRuns) {
  // Run properties between two runs must not split a word, so 全文 and 検索 come out as one searchable
  // term. The two spaces at the end of a run are kept, not collapsed.
  EXPECT_EQ(Word("<w:p><w:pPr><w:pStyle w:val=\"a\"/></w:pPr>"
                 "<w:r><w:t>全文</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>検索</w:t></w:r></w:p>"
                 "<w:p><w:r><w:t xml:space=\"preserve\">two  </w:t></w:r><w:r><w:t>words</w:t></w:r></w:p>"),
            Sjis("全文検索\r\ntwo  words\r\n"));
}

TEST_F(ZipDocConverterTest, WordTabsBreaksAndEntities) {
  // Word's own tab and break elements give nothing; an empty paragraph
  // still ends a line.
  EXPECT_EQ(Word("<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c &amp; &lt;d&gt;</w:t></w:r></w:p>"
                 "<w:p/><w:p></w:p><w:p><w:r><w:t>&#29031;&#x5408;&#128512;</w:t></w:r></w:p>"),
            Sjis("abc & <d>\r\n\r\n照合〓\r\n"));
}

TEST_F(ZipDocConverterTest, WordTableCellsEndTheirParagraphs) {
  // Cells get no separator of their own: the paragraph inside each cell ends the line, so two
  // cells of one row land on two lines, unlike the tabs of a spreadsheet.
  EXPECT_EQ(Word("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>表</w:t></w:r></w:p></w:tc>"
                 "<w:tc><w:p><w:r><w:t>セル</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"),
            Sjis("表\r\nセル\r\n"));
}

TEST_F(ZipDocConverterTest, PartNamesIgnoreCaseAndOtherPartsAreNotRead) {
  // The styles part holds a well-formed paragraph, so its absence from the result shows that parts
  // are chosen by name, not by whether they contain text.
  EXPECT_EQ(Convert({{"[Content_Types].xml", "<Types><Default>x</Default></Types>"},
                     {"word/styles.xml", "<w:styles><w:p><w:r><w:t>style</w:t></w:r></w:p></w:styles>"},
                     {"Word/Document.XML", "<w:p><w:r><w:t>body</w:t></w:r></w:p>"}},
                    "docm"),
            "body\r\n");
}

// Headers, footers, footnotes and endnotes are text on the page a search
// must find; they follow in the archive's order. Other parts stay unread.
TEST_F(ZipDocConverterTest, WordHeadersFootersAndNotesAreRead) {
  auto paragraph = [](const char* text) { return std::string("<w:p><w:r><w:t>") + text + "</w:t></w:r></w:p>"; };
  // The near misses matter here: header1.xml.rels and headerless.txt begin like a header part but
  // must not match, and comments are left out. The separator footnote holds a paragraph without
  // text, which gives the blank line before 脚注.
  EXPECT_EQ(Convert({{"word/document.xml", paragraph("本文")},
                     {"word/_rels/header1.xml.rels", "<Relationships>rels</Relationships>"},
                     {"word/header1.xml", "<w:hdr>" + paragraph("ヘッダー") + "</w:hdr>"},
                     {"word/Footer2.xml", "<w:ftr>" + paragraph("フッター") + "</w:ftr>"},
                     {"word/footnotes.xml", "<w:footnotes><w:footnote w:type=\"separator\"><w:p><w:r><w:separator/>"
                                            "</w:r></w:p></w:footnote><w:footnote w:id=\"1\">" +
                                                paragraph("脚注") + "</w:footnote></w:footnotes>"},
                     {"word/endnotes.xml", "<w:endnotes><w:endnote>" + paragraph("文末脚注") + "</w:endnote></w:endnotes>"},
                     {"word/comments.xml", "<w:comments><w:comment>" + paragraph("注釈") + "</w:comment></w:comments>"},
                     {"word/headerless.txt", "plain"}},
                    "docx"),
            Sjis("本文\r\nヘッダー\r\nフッター\r\n\r\n脚注\r\n文末脚注\r\n"));
}

TEST_F(ZipDocConverterTest, PresentationGivesAPagePerSlideInNumberOrder) {
  const std::string slide2 = "<p:sld><p:cSld><p:spTree><p:sp><p:txBody>"
                             "<a:p><a:r><a:t>二枚</a:t></a:r><a:r><a:rPr b=\"1\"/><a:t>目</a:t></a:r></a:p>"
                             "<a:p><a:endParaRPr/></a:p>"
                             "<a:p><a:r><a:t>行</a:t></a:r><a:br/><a:r><a:t>分け</a:t></a:r></a:p>"
                             "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
  const std::string slide1 = "<p:sld><a:p><a:r><a:t>一枚目</a:t></a:r></a:p></p:sld>";
  // Slide 2 stands before slide 1 in the archive, yet the pages come out as 1, 2, 4: the number is
  // taken from the part name and a missing slide leaves a gap instead of renumbering. A break
  // inside a paragraph starts a new line, while the paragraph with only end properties adds none.
  // A blank line closes each page.
  EXPECT_EQ(Convert({{"ppt/slides/slide2.xml", slide2},
                     {"ppt/slides/_rels/slide1.xml.rels", "<Relationships>rels</Relationships>"},
                     {"ppt/slideLayouts/slideLayout1.xml", "<a:p><a:t>layout</a:t></a:p>"},
                     {"ppt/slides/slide1.xml", slide1},
                     {"ppt/slides/slide4.xml", "<a:p><a:r><a:t>4</a:t></a:r></a:p>"}},
                    "pptx"),
            Sjis("[Page1]\r\n一枚目\r\n\r\n[Page2]\r\n二枚目\r\n行\r\n分け\r\n\r\n[Page4]\r\n4\r\n\r\n"));
}

// A slide's speaker notes are read into its page, after or before the slide
// as the archive orders them.
TEST_F(ZipDocConverterTest, PresentationNotesJoinTheirSlidesPage) {
  auto shape = [](const char* text) { return std::string("<p:sp><a:p><a:r><a:t>") + text + "</a:t></a:r></a:p></p:sp>"; };
  // Notes are paired with a slide by the number in the part name; the relationship part here holds
  // no usable link. Page 1 has its slide first and page 2 its notes first, just as the members are
  // listed. The notes master is not a page and gives nothing.
  EXPECT_EQ(Convert({{"ppt/slides/slide1.xml", "<p:sld>" + shape("題名") + "</p:sld>"},
                     {"ppt/notesSlides/notesSlide1.xml", "<p:notes>" + shape("話者のノート") + "</p:notes>"},
                     {"ppt/notesSlides/_rels/notesSlide2.xml.rels", "<Relationships>rels</Relationships>"},
                     {"ppt/notesMasters/notesMaster1.xml", "<p:notesMaster>" + shape("master") + "</p:notesMaster>"},
                     {"ppt/notesSlides/notesSlide2.xml", "<p:notes>" + shape("二枚目のノート") + "</p:notes>"},
                     {"ppt/slides/slide2.xml", "<p:sld>" + shape("二枚目") + "</p:sld>"}},
                    "pptx"),
            Sjis("[Page1]\r\n題名\r\n話者のノート\r\n\r\n[Page2]\r\n二枚目のノート\r\n二枚目\r\n\r\n"));
}

TEST_F(ZipDocConverterTest, PresentationWithoutSlidesGivesNothing) {
  // Without slide parts there is not even a page heading, so a caller sees an empty text.
  EXPECT_EQ(Convert({{"ppt/presentation.xml", "<p:presentation/>"}}, "pptm"), "");
}

// Names go to the sheets in the order listed: 売上&経費 belongs to sheet1.xml even though its r:id is
// rId2. The name carries an entity to show that attribute values are decoded too.
constexpr std::string_view kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><workbookPr/>"
    "<sheets><sheet name=\"売上&amp;経費\" sheetId=\"1\" r:id=\"rId2\"/><sheet name=\"二枚目\" sheetId=\"2\"/>"
    "</sheets></workbook>";
// A cell's s attribute is a zero-based index into cellXfs: s=1 is format 14, s=4 is 164, s=9 is 2
// and s=11 is 167. The xf in cellStyleXfs must not be counted, or s=0 would turn into a date. The
// lists hold more entries than their count attributes say, and s=10 still has to resolve, so the
// counts cannot be used as a bound.
constexpr std::string_view kStyles =
    "<styleSheet><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"@&quot;様&quot;\"/><numFmt numFmtId=\"167\" formatCode=\"General\"/>"
    "</numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"9\"><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"9\"/>"
    "<xf numFmtId=\"10\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
    "<xf numFmtId=\"200\"/><xf numFmtId=\"5\"><alignment/></xf><xf numFmtId=\"2\"/><xf numFmtId=\"31\"/><xf numFmtId=\"167\"/>"
    "</cellXfs>"
    "</styleSheet>";
// Index 0 is 東京, index 1 is 漢字 joined from two runs, and index 2 is an empty string. The reading
// カンジ in rPh is a pronunciation aid and must not be added to the cell's text.
constexpr std::string_view kSharedStrings =
    "<sst count=\"3\" uniqueCount=\"3\"><si><t>東京</t></si>"
    "<si><r><t>漢</t></r><r><rPr><b/></rPr><t>字</t></r><rPh sb=\"0\" eb=\"1\"><t>カンジ</t></rPh></si>"
    "<si><t/></si></sst>";

// The elements around the rows are there to be ignored; the page header text in particular would
// show up in the results if text outside the cells were collected.
std::string Sheet(std::string_view rows) {
  return "<worksheet><sheetFormatPr/><cols><col min=\"1\" max=\"3\" width=\"9\"/></cols><sheetData>" +
         std::string(rows) + "</sheetData><headerFooter><oddHeader>&amp;Ctitle</oddHeader></headerFooter></worksheet>";
}

TEST_F(ZipDocConverterTest, WorkbookGivesSheetsUnderTheirNames) {
  // A tab ends each cell, and skipped cells and rows are filled in so that columns stay aligned:
  // C1 after A1 gives two tabs in a row, and the absent row 2 gives an empty line. D3 has style 9,
  // two decimals, so 2.5 becomes 2.50, while B3 and C3 print the number as stored.
  const std::string sheet1 = Sheet(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"3\"><c r=\"B3\"><v>2.5</v></c><c r=\"C3\" s=\"0\"><v>2.5</v></c><c r=\"D3\" s=\"9\"><v>2.5</v></c></row>");
  // Only the stored result of a formula is text; the formula itself must not appear.
  const std::string sheet2 = Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>式&amp;</v></c></row>");
  // The sheets precede the workbook, styles and shared strings in the archive, and sheet 2
  // precedes sheet 1. The result must not depend on that, so names, formats and strings have to be
  // known before a cell is written.
  EXPECT_EQ(Convert({{"xl/worksheets/sheet2.xml", sheet2},
                     {"xl/worksheets/sheet1.xml", sheet1},
                     {"xl/workbook.xml", std::string(kWorkbook)},
                     {"xl/styles.xml", std::string(kStyles)},
                     {"xl/sharedStrings.xml", std::string(kSharedStrings)}},
                    "xlsx"),
            Sjis("[売上&経費]\r\n東京\t\t漢字\t\r\n\r\n\t2.5\t2.5\t2.50\t\r\n\r\n"
                 "[二枚目]\r\n式&\t\r\n\r\n"));
}

TEST_F(ZipDocConverterTest, CellsAreFormattedByTheirStyles) {
  // Each cell is the sole content of a sheet, and expected is its text without the closing tab.
  // The date cases use the 1900 system, where 40000 is 2009/07/06. Style 5 shows that a custom
  // date pattern is recognised as a date but printed in the standard form, while built-in format
  // 31 has its own 年月日 form.
  struct Case {
    const char* cell;
    const char* expected;
  } cases[] = {
      {"<c s=\"1\"><v>40000</v></c>", "2009/07/06"},
      {"<c s=\"2\"><v>0.5</v></c>", "50%"},
      {"<c s=\"3\"><v>0.1234</v></c>", "12.34%"},
      {"<c s=\"4\"><v>3.14159</v></c>", "3.142"},
      {"<c s=\"5\"><v>45000</v></c>", "2023/03/15"},  // a custom date
      {"<c s=\"6\"><v>7.25</v></c>", "7.25"},          // unset custom format: two decimals
      {"<c s=\"7\"><v>7</v></c>", "7.00"},             // unknown format id
      {"<c s=\"8\"><v>7</v></c>", ""},                 // built-in format without a pattern
      {"<c s=\"10\"><v>45000</v></c>", "2023年03月15日"},
      {"<c s=\"11\"><v>3.14159</v></c>", "3.14159"},  // General defined again
      {"<c s=\"99\"><v>1.5</v></c>", "1.5"},           // a style the workbook lacks
      {"<c s=\"1\"><v>abc</v></c>", "abc"},            // not a number
      {"<c s=\"1\"><v>-5</v></c>", ""},                // not a date
      {"<c t=\"s\"><v>7</v></c>", ""},                 // no such shared string
      {"<c t=\"s\"><v>2</v></c>", ""},
      {"<c t=\"inlineStr\"><is><t>その場</t><rPh><t>ソノバ</t></rPh></is></c>", "その場"},
      {"<c t=\"e\" s=\"9\"><v>#DIV/0!</v></c>", "#DIV/0!"},
      {"<c t=\"b\"><v>1</v></c>", "1"},
  };
  for (const Case& c : cases) {
    const std::string sheet = Sheet("<row>" + std::string(c.cell) + "</row>");
    // There is no workbook part, so the heading falls back to Sheet1, after the number in the part
    // name. The tab follows even when the cell gives no text, which keeps later columns in place.
    EXPECT_EQ(Convert({{"xl/styles.xml", std::string(kStyles)},
                       {"xl/sharedStrings.xml", std::string(kSharedStrings)},
                       {"xl/worksheets/sheet1.xml", sheet}},
                      "xlsm"),
              "[Sheet1]\r\n" + Sjis(c.expected) + "\t\r\n\r\n")
        << c.cell;
  }
}

TEST_F(ZipDocConverterTest, The1904DateSystemMovesDates) {
  // The 1904 system counts from a day 1462 days later, so the serial 40000, 2009/07/06 in the
  // cases above, becomes 2013/07/07.
  EXPECT_EQ(Convert({{"xl/workbook.xml", "<workbook><workbookPr date1904=\"1\"/><sheets><sheet name=\"S\"/></sheets></workbook>"},
                     {"xl/styles.xml", std::string(kStyles)},
                     {"xl/worksheets/sheet1.xml", Sheet("<row><c s=\"1\"><v>40000</v></c></row>")}},
                    "xlsx"),
            "[S]\r\n2013/07/07\t\r\n\r\n");
}

TEST_F(ZipDocConverterTest, SkippedRowsAndColumnsAreKeptAndBounded) {
  // Row 2 comes first, so row 1 is an empty line. The lower-case c2 is column C and gets two tabs
  // before it; the cell without a reference takes the next column, D. B2 then points backwards and
  // is simply appended, as text already written is not moved. The row without a number counts as
  // row 3.
  EXPECT_EQ(Convert({{"xl/worksheets/sheet1.xml", Sheet("<row r=\"2\"><c r=\"c2\"><v>1</v></c><c/>"
                                                        "<c r=\"B2\"><v>2</v></c></row><row/><row r=\"4\"/>")}},
                    "xlsx"),
            "[Sheet1]\r\n\r\n\t\t1\t\t2\t\r\n\r\n\r\n\r\n");
  // A reference far beyond a sheet's edge costs a sheet's width, no more.
  const std::string far = Convert(
      {{"xl/worksheets/sheet1.xml", Sheet("<row r=\"1\"><c r=\"ZZZZZZZZ1\"><v>1</v></c></row>")}}, "xlsx");
  // The sum is the heading, 16383 tabs up to the last of 16384 columns, the digit, its closing
  // tab, the row's line end and the blank line after the sheet.
  EXPECT_EQ(far.size(), std::string("[Sheet1]\r\n").size() + 16383 + 1 + 1 + 2 + 2);
}

TEST_F(ZipDocConverterTest, SheetTextStopsAtTheTextLimit) {
  ZipDocLimits limits;
  // Filling up to row 1000000 would take about two million bytes of line ends. The heading uses 10
  // bytes, so the text stops after 990 more, and the size must be exactly the limit.
  limits.textBytes = 1000;
  const std::string text = Convert(
      {{"xl/worksheets/sheet1.xml", Sheet("<row r=\"1000000\"/><row r=\"1000001\"/>")}}, "xlsx", limits);
  EXPECT_EQ(text.size(), 1000u);
}

TEST_F(ZipDocConverterTest, AHugePartIsReadOnlyUpToTheLimit) {
  ZipDocLimits limits;
  limits.partBytes = 4096;
  // The repeated paragraphs pass one mebibyte when unpacked but deflate very well, so the limit
  // has to count unpacked bytes to have the effect checked here.
  std::string body = std::string(kWordStart) + "<w:p><w:r><w:t>始め</w:t></w:r></w:p>";
  while (body.size() < 1 << 20) body += "<w:p><w:r><w:t>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</w:t></w:r></w:p>";
  const std::string text = Convert({{"word/document.xml", body}}, "docx", limits);
  // 始め takes four bytes in Shift_JIS and the line end two, hence six.
  EXPECT_EQ(text.substr(0, 6), Sjis("始め\r\n"));
  // Markup uses up part of the 4096 bytes read, so the text is shorter than the limit; the lower
  // bound shows that the part read before the cut is kept, not dropped.
  EXPECT_LT(text.size(), 4096u);
  EXPECT_GT(text.size(), 1000u);
}

TEST_F(ZipDocConverterTest, EncryptionInfoMemberMarksAProtectedDocument) {
  // The member's presence decides, not its content, its case or its place: it stands last in one
  // archive and is empty, lower-case and first in the other. Readable text beside it is not
  // returned.
  EXPECT_EQ(Convert({{"word/document.xml", "<w:p><w:r><w:t>x</w:t></w:r></w:p>"}, {"EncryptionInfo", "\x04"}},
                    "docx"),
            "encrypted file.\n");
  EXPECT_EQ(Convert({{"encryptioninfo", ""}, {"xl/worksheets/sheet1.xml", Sheet("")}}, "xlsx"), "encrypted file.\n");
}

TEST_F(ZipDocConverterTest, FilesThatAreNoZipArchive) {
  // The fixtures are looked up below the directory in KELPRA_SOURCE, which has to be set for the
  // test run.
  const std::string source = std::getenv("KELPRA_SOURCE");
  std::string protectedDocument, otherCompoundFile;
  ASSERT_TRUE(platform::ReadWholeFile(source + "/tests/fixtures/zipdoc/protected.docx", protectedDocument));
  ASSERT_TRUE(platform::ReadWholeFile(source + "/tests/fixtures/office/streams_v3.cfb", otherCompoundFile));
  // An encrypted Office document is a compound file, not a zip archive. It is reported for the
  // Office extensions even when the extension names another Office program, but not for
  // OpenDocument ones, which mark encryption in their manifest.
  EXPECT_EQ(ConvertFile(protectedDocument, "pptx"), "encrypted file.\n");
  EXPECT_EQ(ConvertFile(protectedDocument, "xlsm"), "encrypted file.\n");
  EXPECT_EQ(ConvertFile(protectedDocument, "odt"), "");
  // A compound file without encryption details (a binary document renamed),
  // or with a damaged header, is no protected document.
  EXPECT_EQ(ConvertFile(otherCompoundFile, "docx"), "");
  // The signature is padded with zeros to the 512 bytes of a compound file header, so the file
  // passes a signature check but has no usable header fields.
  EXPECT_EQ(ConvertFile(std::string(CCompoundFile::kSignature) + std::string(504, '\0'), "docx"), "");
  EXPECT_EQ(ConvertFile("plain text named like a document", "docx"), "");
  EXPECT_EQ(ConvertFile("", "xlsx"), "");
  EXPECT_EQ(ConvertFile("", "ods"), "");
  EXPECT_EQ(CZipDocConverter().Convert(tree_.Path("missing.docx"), "docx"), "");
}

TEST_F(ZipDocConverterTest, DamagedArchivesGiveWhatCanBeRead) {
  const std::string path = tree_.Path("cut.docx");
  ASSERT_TRUE(voranaocx_test::WriteZip(path, {{"word/document.xml", std::string(kWordStart) + "<w:p><w:r><w:t>本文"}}));
  // The archive is whole but its XML stops inside a run. The text read so far is returned without
  // a line end, because the paragraph's end tag never came; an OpenDocument paragraph cut the same
  // way does get one.
  EXPECT_EQ(CZipDocConverter().Convert(path, "docx"), Sjis("本文"));
  // Without the archive's directory at its end there is no archive.
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  // Half of the file still holds the start of the archive but not the central directory, which a
  // zip reader needs to find the members.
  EXPECT_EQ(CZipDocConverter().Convert(tree_.Write("short.docx", bytes.substr(0, bytes.size() / 2)), "docx"), "");
}

// The percent sign sits in a text element of a number style ahead of the body, so it would lead
// the results if text outside the body were taken.
constexpr std::string_view kOpenDocumentStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content><office:automatic-styles>"
    "<number:percentage-style><number:number/><number:text>%</number:text></number:percentage-style>"
    "</office:automatic-styles><office:body><office:text>";
constexpr std::string_view kOpenDocumentEnd = "</office:text></office:body></office:document-content>";

std::string Content(std::string_view body) {
  return std::string(kOpenDocumentStart) + std::string(body) + std::string(kOpenDocumentEnd);
}

TEST_F(ZipDocConverterTest, OpenDocumentTextJoinsSpansOfAParagraph) {
  // Tabs, spaces and line breaks are elements here, and unlike Word's they do give text, though a
  // space element with a count of 2 gives a single space. The text box inside a paragraph breaks
  // it: d ends its line, 枠 gets its own, and 後 goes on after it. Empty paragraphs leave no blank
  // line.
  const std::string body =
      "<text:h text:outline-level=\"1\">見出し</text:h>"
      "<text:p text:style-name=\"P1\">半<text:span text:style-name=\"T1\">太字</text:span>の語</text:p>"
      "<text:p/><text:p></text:p>"
      "<text:p>a<text:tab/>b<text:s text:c=\"2\"/>c<text:line-break/>d"
      "<draw:frame><draw:text-box><text:p>枠</text:p></draw:text-box></draw:frame>後</text:p>"
      "<text:list><text:list-item><text:p>項目</text:p></text:list-item></text:list>"
      "<table:table><table:table-row><table:table-cell><text:p>セル</text:p></table:table-cell>"
      "<table:table-cell><text:p>二</text:p></table:table-cell></table:table-row></table:table>"
      "<office:annotation><dc:creator>山田</dc:creator><text:p>注</text:p></office:annotation>";
  const std::string expected = Sjis("見出し\r\n半太字の語\r\na\tb c\r\nd\r\n枠\r\n後\r\n項目\r\nセル\r\n二\r\n山田\r\n注\r\n");
  // The mimetype member stays the same for all six, so the extension alone selects the handling.
  // The paragraph in styles.xml lies outside any master page and must not appear.
  for (const char* extension : {"odt", "sxw", "odg", "sxd", "odp", "sxi"})
    EXPECT_EQ(Convert({{"mimetype", "application/vnd.oasis.opendocument.text"},
                       {"content.xml", Content(body)},
                       {"styles.xml", Content("<text:p>style text</text:p>")}},
                      extension),
              expected)
        << extension;
}

// An OpenDocument text keeps its page headers and footers in the master
// pages of its styles part; the styles around them (number formats with
// literal texts) are no text. Spreadsheets and presentations keep field
// placeholders there ("Page 1", "???"), so only texts and drawings read it.
TEST_F(ZipDocConverterTest, OpenDocumentTextHeadersAndFootersAreRead) {
  const std::string styles =
      "<office:document-styles><office:styles><number:percentage-style><number:text>%</number:text>"
      "</number:percentage-style></office:styles><office:master-styles><style:master-page style:name=\"Standard\">"
      "<style:header><text:p>ヘッダー</text:p></style:header><style:footer><text:p>フッター</text:p></style:footer>"
      "</style:master-page></office:master-styles></office:document-styles>";
  // The styles part is listed first, so the headers and footers come before the body in the
  // result.
  const ZipMembers members = {{"styles.xml", styles}, {"content.xml", Content("<text:p>本文</text:p>")}};
  for (const char* extension : {"odt", "sxw", "odg", "sxd"})
    EXPECT_EQ(Convert(members, extension), Sjis("ヘッダー\r\nフッター\r\n本文\r\n")) << extension;
  for (const char* extension : {"odp", "sxi"}) EXPECT_EQ(Convert(members, extension), Sjis("本文\r\n")) << extension;
  // In a spreadsheet it is the row that ends a line, so a paragraph outside a table has no line
  // end.
  for (const char* extension : {"ods", "sxc"}) EXPECT_EQ(Convert(members, extension), Sjis("本文")) << extension;
  // A styles part cut inside its master pages gives what it holds.
  EXPECT_EQ(Convert({{"styles.xml", styles.substr(0, styles.find("<style:footer>"))}}, "odt"), Sjis("ヘッダー\r\n"));
}

TEST_F(ZipDocConverterTest, OpenDocumentCutInsideAParagraphEndsItsLine) {
  // The open paragraph is closed at the end of the input, so its text does not run on without a
  // line end.
  EXPECT_EQ(Convert({{"content.xml", std::string(kOpenDocumentStart) + "<text:p>途中"}}, "odt"), Sjis("途中\r\n"));
}

TEST_F(ZipDocConverterTest, OpenDocumentSpreadsheetRows) {
  // The 1022 repeated empty cells, which stand for the unused rest of the row, give one tab and
  // not 1022. The empty cell ahead of B2 keeps its tab, so B2 stays in the second column.
  const std::string body =
      "<table:table table:name=\"表1\"><table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>文字</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated=\"1022\"/></table:table-row>"
      "<table:table-row><table:table-cell/><table:table-cell><text:p>B2</text:p></table:table-cell>"
      "</table:table-row></table:table>";
  EXPECT_EQ(Convert({{"content.xml", Content(body)}}, "ods"), Sjis("[表1]\r\n1\t文字\t\t\r\n\tB2\t\r\n"));
  EXPECT_EQ(Convert({{"content.xml", Content(body)}}, "sxc"), Sjis("[表1]\r\n1\t文字\t\t\r\n\tB2\t\r\n"));
  // A sheet without a name gets no header line.
  EXPECT_EQ(Convert({{"content.xml", Content("<table:table><table:table-row><table:table-cell><text:p>x</text:p>"
                                             "</table:table-cell></table:table-row></table:table>")}},
                    "ods"),
            "x\t\r\n");
}

TEST_F(ZipDocConverterTest, ManifestEncryptionMarksAProtectedOpenDocument) {
  const std::string manifest =
      "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
      "<manifest:encryption-data manifest:checksum=\"x\"><manifest:algorithm/></manifest:encryption-data>"
      "</manifest:file-entry></manifest:manifest>";
  // The manifest comes after the unreadable content, so the mark has to win over whatever was met
  // before it.
  EXPECT_EQ(Convert({{"content.xml", "\x01\x02garbage"}, {"META-INF/manifest.xml", manifest}}, "ods"),
            "encrypted file.\n");
  // A manifest by itself is normal; only an encryption-data element in it marks the document.
  EXPECT_EQ(Convert({{"META-INF/manifest.xml", "<manifest:manifest><manifest:file-entry/></manifest:manifest>"},
                     {"content.xml", Content("<text:p>clear</text:p>")}},
                    "odp"),
            "clear\r\n");
}

TEST_F(ZipDocConverterTest, AConverterUsedAgainStartsAfresh) {
  const std::string first = tree_.Path("first.xlsx");
  const std::string second = tree_.Path("second.xlsx");
  ASSERT_TRUE(voranaocx_test::WriteZip(first, {{"xl/workbook.xml", std::string(kWorkbook)},
                                               {"xl/worksheets/sheet1.xml", Sheet("<row><c><v>1</v></c></row>")}}));
  ASSERT_TRUE(voranaocx_test::WriteZip(second, {{"xl/worksheets/sheet2.xml", Sheet("<row><c><v>2</v></c></row>")}}));
  CZipDocConverter converter;
  // The first archive leaves two sheet names behind. The second has no workbook, so its sheet must
  // be called Sheet2; 二枚目 there would mean that names survived from the first run.
  EXPECT_EQ(converter.Convert(first, "xlsx"), Sjis("[売上&経費]\r\n1\t\r\n\r\n"));
  EXPECT_EQ(converter.Convert(second, "xlsx"), "[Sheet2]\r\n2\t\r\n\r\n");
}

TEST_F(ZipDocConverterTest, UnknownExtensionGivesNothing) {
  // The content would be readable as OpenDocument, but the converter goes by the extension and
  // does not guess from the members.
  EXPECT_EQ(Convert({{"content.xml", Content("<text:p>x</text:p>")}}, "zip"), "");
}

}  // namespace
}  // namespace voranaocx
