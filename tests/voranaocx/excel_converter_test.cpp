/*
 * Checks the text taken from Excel workbooks, in two ways. Most cases build a BIFF stream record
 * by record, pass it to StreamText and compare the whole output, so a stray tab or line break
 * fails too. The others open real files and go through Convert, which first has to find the
 * workbook stream in the compound file. Expected text is Shift_JIS, hence the Sjis calls around
 * the UTF-8 literals. In the output, tabs separate columns and CR LF separates rows.
 */
#include "voranaocx/formats/excel_converter.h"

#include <new>

#include <gtest/gtest.h>

#include "tests/voranaocx/biff_writer.h"
#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/office_fixtures.h"
#include "voranaocx/formats/allocation_guard.h"

namespace voranaocx {
namespace {
using namespace voranaocx_test;

std::string Text(std::string_view stream) { return CExcelConverter::StreamText(stream); }
std::string Utf16(std::string_view utf8) { return Encode("UTF-16LE", utf8); }

TEST(ExcelConverterTest, CellsArePlacedByRowAndColumn) {
  // Column 1 is empty but keeps its tab, while the empty row 1 leaves no blank line: going from
  // row 0 to row 2 writes a single line break.
  const std::string book = Workbook(Xf(0), {{"Sheet", Number(0, 0, 0, 1) + Label(0, 2, "text", false) +
                                                          Number(2, 0, 0, 2.5)}});
  EXPECT_EQ(Text(book), "\r\n[Sheet]\r\n1\t\ttext\r\n2.5\r\n");
}

TEST(ExcelConverterTest, EverySheetHasItsNameLine) {
  const std::string book = Workbook("", {{"One", Label(0, 0, "a", false)}, {"Two", Label(1, 3, "b", false)}});
  EXPECT_EQ(Text(book), "\r\n[One]\r\na\r\n[Two]\r\n\t\t\tb\r\n");
}

struct FormatCase {
  const char* name;
  std::string globals;  // XF 0 is the cell's
  double value;
  std::string expected;
};

class ExcelNumberFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExcelNumberFormats, WriteTheNumber) {
  const FormatCase& c = GetParam();
  // The stream has no sheet header record, so the expected text has no name line and is just the
  // formatted number.
  EXPECT_EQ(Text(Bof() + c.globals + Number(0, 0, 0, c.value)), c.expected) << c.name;
}

// Builds a FORMAT record: index, length, a zero flag byte for 8-bit characters, then the pattern.
// An XF refers to the pattern by this index.
std::string Format(uint16_t index, std::string_view text) {
  return BiffRecord(0x041E, Le16(index) + Le16(static_cast<uint32_t>(text.size())) + std::string(1, '\0') +
                                std::string(text));
}

// Dates are day numbers: 40000 is 2009/07/06, and the fraction .75 is 18:00. Under the 1904 system
// the same number falls 1462 days later, on 2013/07/07. A custom pattern selects the kind of
// output and the decimals, not the exact layout: yyyy/m/d still gives two-digit months and days.
// Undefined formats have fixed fallbacks: index 100 shows 2.25 as 2, while 180 and 500 show 2 as
// 2.00.
INSTANTIATE_TEST_SUITE_P(
    Cells, ExcelNumberFormats,
    ::testing::Values(
        FormatCase{"General drops trailing zeros", Xf(0), 2.5, "2.5"},
        FormatCase{"General rounds to 2 decimals", Xf(0), 1.23456, "1.23"},
        FormatCase{"General whole number", Xf(0), 3, "3"},
        FormatCase{"General huge value in exponent form", Xf(0), 1e40, "1.00e+40"},
        FormatCase{"whole-number format", Xf(1), 2.75, "3"},
        FormatCase{"two decimals", Xf(2), 3.14159, "3.14"},
        FormatCase{"percent", Xf(9), 0.5, "50%"},
        FormatCase{"percent with decimals", Xf(10), 0.125, "12.50%"},
        FormatCase{"exponent", Xf(11), 12345, "1.234500e+04"},
        FormatCase{"date", Xf(14), 40000, "2009/07/06"},
        FormatCase{"date and time", Xf(22), 40000.75, "2009/07/06 18:00"},
        FormatCase{"Japanese date", Xf(31), 40000, Sjis("2009年07月06日")},
        FormatCase{"Japanese time", Xf(33), 0.5, Sjis("12時00分00秒")},
        FormatCase{"1904 date system", BiffRecord(0x0022, Le16(1)) + Xf(14), 40000, "2013/07/07"},
        FormatCase{"a date that is no date", Xf(14), -1, ""},
        FormatCase{"index below the custom ones", Xf(100), 2.25, "2"},
        FormatCase{"custom fixed", Format(164, "#,##0.000") + Xf(164), 2.5, "2.500"},
        FormatCase{"custom percent", Format(170, "0.0%") + Xf(170), 0.375, "37.5%"},
        FormatCase{"custom date", Format(200, "yyyy/m/d") + Xf(200), 40000, "2009/07/06"},
        FormatCase{"custom General", Format(164, "General") + Xf(164), 2.5, "2.5"},
        FormatCase{"custom index left undefined", Xf(180), 2, "2.00"},
        FormatCase{"index above the custom ones", Xf(500), 2, "2.00"},
        FormatCase{"XF index past the table", "", 2.5, "2"}));

TEST(ExcelConverterTest, RkValues) {
  // The two low bits of an RK value are flags: bit 1 marks an integer in the upper 30 bits, bit 0
  // a division by 100. So (1234 << 2) | 3 is 1234 / 100 = 12.34. With both clear, the value is the
  // upper half of a double whose lower half is zero. The integer is signed, as -8 shows.
  const std::string cells = Rk(0, 0, 0, (7 << 2) | 2) + Rk(0, 1, 0, (1234 << 2) | 3) +
                            Rk(0, 2, 0, 0x3FF80000) +  // upper half of 1.5
                            Rk(0, 3, 0, static_cast<uint32_t>(-8 << 2) | 2);
  EXPECT_EQ(Text(Bof() + Xf(0) + cells), "7\t12.34\t1.5\t-8");
}

TEST(ExcelConverterTest, MulRkFillsNeighbouringColumns) {
  const std::string entries = Le16(0) + Le32((1 << 2) | 2) + Le16(0) + Le32((2 << 2) | 2);
  // The record holds row 3, first column 1, the pairs of XF index and RK value, and last column 2.
  // The rows above the first cell add no line breaks; only the tab for column 0 appears.
  EXPECT_EQ(Text(Bof() + Xf(0) + BiffRecord(0x00BD, Le16(3) + Le16(1) + entries + Le16(2))), "\t1\t2");
}

TEST(ExcelConverterTest, BooleansAndErrors) {
  auto boolErr = [](uint16_t column, uint8_t value, uint8_t isError) {
    return BiffRecord(0x0205, CellHead(0, column, 0) + std::string{static_cast<char>(value), static_cast<char>(isError)});
  };
  // The same byte is a boolean or an error code, depending on the flag after it. Code 99 is
  // unknown and gives no text, yet its column keeps the tab.
  EXPECT_EQ(Text(Bof() + boolErr(0, 1, 0) + boolErr(1, 0, 0) + boolErr(2, 7, 1) + boolErr(3, 42, 1) + boolErr(4, 99, 1)),
            "TRUE\tFALSE\t#DIV/0!\t#N/A\t");
}

// Builds a FORMULA record with its cached 8-byte result; the six zero bytes stand where the flags
// and a reserved field go. No formula tokens follow, because the text comes from the cached result
// alone.
std::string Formula(uint16_t column, std::string_view result) {
  return BiffRecord(0x0006, CellHead(0, column, 0) + std::string(result) + std::string(6, '\0'));
}
// A result ending in FF FF is not a number. Byte 0 then gives the kind (0 string, 1 boolean, 2
// error) and byte 2 the value.
std::string Special(uint8_t kind, uint8_t value) {
  return std::string{static_cast<char>(kind), 0, static_cast<char>(value), 0, 0, 0, '\xFF', '\xFF'};
}

TEST(ExcelConverterTest, FormulaResults) {
  // A string result isn't in the formula record itself but in the STRING record after it, and its
  // text is followed by a line break.
  const std::string stringResult = BiffRecord(0x0207, Le16(4) + std::string(1, '\0') + "abcd");
  EXPECT_EQ(Text(Bof() + Xf(0) + Formula(0, LeDouble(1.5)) + Formula(1, Special(1, 1)) + Formula(2, Special(2, 23)) +
                 Formula(3, Special(0, 0)) + stringResult),
            "1.5\tTRUE\t#REF!\tabcd\r\n");
}

TEST(ExcelConverterTest, FormulaStringInUtf16) {
  const std::string stringResult = BiffRecord(0x0207, Le16(2) + std::string(1, '\1') + Utf16("検索"));
  EXPECT_EQ(Text(Bof() + Formula(0, Special(0, 0)) + stringResult), Sjis("検索\r\n"));
}

TEST(ExcelConverterTest, LongUtf16LabelIsWhole) {
  std::string text;
  for (int k = 0; k < 100; ++k) text += "漢";
  // 100 characters are 200 bytes in UTF-16LE, so a count of characters taken for bytes would lose
  // half the label.
  EXPECT_EQ(Text(Bof() + Label(0, 0, Utf16(text), true)), Sjis(text));
}

TEST(ExcelConverterTest, EightBitTextIsFoldedUnlessTheCodePageIsShiftJis) {
  const std::string sjis = Sjis("漢字の表ﾊﾝｶｸ");
  // Without a code page record, byte 0xA9 is folded to a plain c, while 0xE9 stays. In Shift_JIS
  // such bytes are half-width kana or parts of a kanji, so after code page 932 the text has to
  // pass unchanged, in BIFF5 and BIFF8 alike.
  EXPECT_EQ(Text(Bof(kBiff5) + Label5(0, 0, "caf\xE9 \xA9")), "caf\xE9 c");
  const std::string codePage932 = BiffRecord(0x0042, Le16(932));
  EXPECT_EQ(Text(Bof(kBiff5) + codePage932 + Label5(0, 0, sjis)), sjis);
  EXPECT_EQ(Text(Bof() + codePage932 + Label(0, 0, sjis, false)), sjis);
}

TEST(ExcelConverterTest, LongUtf16SheetNameIsWhole) {
  std::string name;
  for (int k = 0; k < 70; ++k) name += "表";
  const std::string head = Bof(kBiff8, 0x0005);
  auto sheetHeader = [&](uint32_t position) {
    return BiffRecord(0x0085, Le32(position) + Le16(0) + std::string(1, 70) + '\1' + Utf16(name));
  };
  // The header stores the sheet's absolute position, which depends on the header's own size.
  // Building it once with position 0 gives that size, since the position always takes four bytes.
  const std::string book =
      head + sheetHeader(static_cast<uint32_t>(head.size() + sheetHeader(0).size())) + Bof() + Label(0, 0, "x", false);
  EXPECT_EQ(Text(book), Sjis("[" + name + "]\r\nx"));
}

TEST(ExcelConverterTest, Excel95SheetNamesAreRead) {
  const std::string globals = BiffRecord(0x0042, Le16(932));
  EXPECT_EQ(Text(Workbook(globals, {{Sjis("表一"), Label5(0, 0, "x")}}, kBiff5)), Sjis("\r\n[表一]\r\nx\r\n"));
}

TEST(ExcelConverterTest, SharedStringsAcrossContinueRecords) {
  // The second string starts 8-bit in the SST and goes on in UTF-16 in a
  // CONTINUE, whose first byte is the new flag; the third begins in a second
  // CONTINUE with its own header.
  const std::string sst = Sst(3, SstString("one", false) + Le16(4) + std::string(1, '\0') + "ab") +
                          Continue("\1" + Utf16("漢字")) + Continue(SstString(Utf16("三"), true));
  // The second string announces 4 characters: "ab" from the SST and two more from the CONTINUE.
  // Index 9 lies past the table and gives an empty cell.
  EXPECT_EQ(Text(Bof() + sst + LabelSst(0, 0, 0) + LabelSst(0, 1, 1) + LabelSst(0, 2, 2) + LabelSst(0, 3, 9)),
            Sjis("one\tab漢字\t三\t"));
}

TEST(ExcelConverterTest, SharedStringRunsAndExtendedDataAreSkipped) {
  // Flag 0x0C announces both formatting runs and extended data. One run of 4 bytes and 3 extended
  // bytes follow the text; unless all 7 are skipped, the next string is read from the wrong place.
  const std::string rich = Le16(2) + std::string(1, '\x0C') + Le16(1) + Le32(3) + "xy" + std::string(4 + 3, '\x7F');
  EXPECT_EQ(Text(Bof() + Sst(2, rich + SstString("z", false)) + LabelSst(0, 0, 0) + LabelSst(0, 1, 1)), "xy\tz");
}

TEST(ExcelConverterTest, SharedStringUsedInManyCellsOutgrowsTheStream) {
  const std::string text(200, 'w');
  std::string cells;
  for (uint16_t row = 0; row < 2000; ++row) cells += LabelSst(row, 0, 0);
  const std::string stream = Bof() + Sst(1, SstString(text, false)) + cells;
  const std::string out = Text(stream);
  EXPECT_GT(out.size(), stream.size() * 10);
  // One 200-byte string shown in 2000 rows gives 400000 bytes plus 1999 line breaks, 403998 in
  // all. The size of the stream is therefore no upper limit for the size of the text.
  EXPECT_EQ(out.size(), 2000 * text.size() + 1999 * 2);
}

TEST(ExcelConverterTest, TextObjectsFromTheirContinueRecords) {
  // The object record carries only the text length, 3. The characters are in the first CONTINUE
  // after a flag byte; the second holds formatting runs, which must not reach the output.
  const std::string txo = BiffRecord(0x01B6, std::string(10, '\0') + Le16(3) + std::string(6, '\0'));
  EXPECT_EQ(Text(Bof() + Label(0, 0, "a", false) + txo + Continue("\1" + Utf16("注釈だ")) + Continue(std::string(16, '\0'))),
            Sjis("a\r\n注釈だ"));
  EXPECT_EQ(Text(Bof() + txo + Label(0, 0, "after", false)), "after");  // no CONTINUE: the object is skipped
}

TEST(ExcelConverterTest, PasswordProtectedWorkbook) {
  // Text read before the password record is kept, the notice is appended directly to it, and
  // reading stops there.
  EXPECT_EQ(Text(Bof() + Label(0, 0, "kept", false) + BiffRecord(0x002F, std::string(6, '\0')) + Label(0, 1, "no", false)),
            "keptencrypted file.\r\n");
}

struct HostileCase {
  const char* name;
  std::string stream;
  std::string expected;
};

class ExcelHostileRecords : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ExcelHostileRecords, GiveWhatWasRead) { EXPECT_EQ(Text(GetParam().stream), GetParam().expected) << GetParam().name; }

// Damaged streams must end in the text read so far. The cut record keeps 9 bytes, enough for its
// row and column, so its tab is written but not its text. The string that announces 60000
// characters gives the six that exist, whereas the label that announces 300 and has one gives
// none.
INSTANTIATE_TEST_SUITE_P(
    Records, ExcelHostileRecords,
    ::testing::Values(
        HostileCase{"empty stream", "", ""},
        HostileCase{"a record length past the stream", Bof() + Label(0, 0, "kept", false) + Label(0, 1, "lost", false).substr(0, 9),
                    "kept\t"},
        HostileCase{"an SST count far above its strings",
                    Bof() + Sst(0xFFFFFFFF, SstString("a", false)) + LabelSst(0, 0, 0) + LabelSst(0, 1, 5), "a\t"},
        HostileCase{"a CONTINUE chain that never completes the string",
                    Bof() + Sst(1, Le16(60000) + std::string(1, '\0') + "ab") + Continue(std::string("\0cd", 3)) + Continue(std::string("\0ef", 3)) +
                        LabelSst(0, 0, 0),
                    "abcdef"},
        HostileCase{"a label longer than a cell holds", Bof() + BiffRecord(0x0204, CellHead(0, 2, 0) + Le16(300) + '\0' + "x"),
                    "\t\t"},
        HostileCase{"a record type 0 ends the stream", Bof() + Label(0, 0, "a", false) + std::string(8, '\0') + Label(0, 1, "b", false),
                    "a"}));

// The marker for a file that can't be opened keeps a missing fixture from passing as an empty
// conversion.
std::string ConvertFixture(const std::string& name) {
  platform::File file;
  if (!file.Open(OfficeFixturePath(name))) return "<cannot open>";
  return CExcelConverter().Convert(file);
}

// The pieces are numbered 001 to 030, so a lost, repeated or swapped part of the long cell shows
// up in the comparison. The result is UTF-8; callers convert it.
std::string LongText() {
  std::string text;
  for (int k = 1; k <= 30; ++k) {
    char number[4];
    std::snprintf(number, sizeof number, "%03d", k);
    text += std::string("長い文章の") + number + "番目の区切り。";
  }
  return text + "ここが末尾です";
}

TEST(ExcelConverterTest, LibreOfficeWorkbook) {
  const std::string text = ConvertFixture("workbook.xls");
  const std::string first = Sjis("\r\n[売上一覧]\r\n品名\t数値\t固定\t割合\t日付\r\nりんご\t1234.5\t3.14\t12.50%\t2009/07/06\r\n"
                                 "1\t\t三列目\r\n\t\t\t共有文字列\r\n") + Sjis(LongText()) + "\r\n";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find(Sjis("注釈の文字です")), std::string::npos);
  // Eight cells in a row with the same shared string, expected in two successive rows.
  std::string row = Sjis("共有文字列");
  for (int k = 1; k < 8; ++k) row += "\t" + Sjis("共有文字列");
  EXPECT_NE(text.find(Sjis("[共有の表]\r\n") + row + "\r\n" + row), std::string::npos);
  EXPECT_NE(text.find(Sjis("最後のセル\r\n")), std::string::npos);
}

TEST(ExcelConverterTest, LibreOffice1904WorkbookShowsTheSameDate) {
  // Counted from 1904, a day's number is 1462 lower: 38538 instead of 40000 for this date.
  // Ignoring the workbook's date system would show a day about four years earlier.
  EXPECT_NE(ConvertFixture("workbook1904.xls").find("12.50%\t2009/07/06\r\n"), std::string::npos);
}

TEST(ExcelConverterTest, Excel95WorkbookWithShiftJisText) {
  EXPECT_EQ(ConvertFixture("excel95.xls"), Sjis("\r\n[漢字の表]\r\n漢字の検索\tﾊﾝｶｸ\r\n37.5%\t\t42\r\n\t2009/07/06\r\n"
                                               "全文検索\r\n\t後\r\n[集計]\r\n合計\t2.5\r\n"));
}

// xls2csv reads the ASCII and most Japanese cells; every text it gives for
// the first sheet is in ours.
TEST(ExcelConverterTest, TextCellsAgreeWithXls2csv) {
  const std::string text = ConvertFixture("workbook.xls");
  const std::string reference = ReadFixture("workbook.xls.xls2csv.txt");
  size_t lines = 0;
  for (size_t pos = 0; pos < reference.size() && lines < 6; ++lines) {
    const size_t end = std::min(reference.find('\n', pos), reference.size());
    const std::string line = reference.substr(pos, end - pos);
    // Walks from one quoted field to the next. In "ab",12,"cd" the first field opens at 0 and
    // closes at 3, and the search for the next opening quote starts at 4 and finds 8.
    for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', line.find('"', open + 1) + 1)) {
      const std::string cell = line.substr(open + 1, line.find('"', open + 1) - open - 1);
      // Fields made only of digits and points are left out, as are empty ones; only text is
      // compared.
      if (cell.find_first_not_of("0123456789.") != std::string::npos) {
        EXPECT_NE(text.find(Sjis(cell)), std::string::npos) << cell;
      }
    }
    pos = end + 1;
  }
  // Without this check, an empty or short reference file would pass with little or nothing
  // compared.
  EXPECT_EQ(lines, 6u);
}

// The empty result, and not the "<cannot open>" marker, shows that the file was opened and simply
// has no workbook.
TEST(ExcelConverterTest, CompoundFileWithoutWorkbookGivesNothing) { EXPECT_EQ(ConvertFixture("sample.ppt"), ""); }

TEST(AllocationGuardTest, KeepsTheTextAndWritesOneLine) {
  std::string out;
  ::testing::internal::CaptureStderr();
  // The guard catches the bad_alloc and returns what the callback had appended to out before it;
  // "so far" is the 6 bytes in the message.
  const std::string kept = TextKeptOnAllocationFailure("Excel", out, [&] {
    out += "so far";
    throw std::bad_alloc();
  });
  EXPECT_EQ(kept, "so far");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Excel: out of memory, text cut at 6 bytes\n");
}

}  // namespace
}  // namespace voranaocx
