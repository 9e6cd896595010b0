/*
 * Checks how CLotusConverter turns worksheet records into lines of cells parted by tabs. Most
 * cases put a worksheet together in memory from Record, Number and Label and pass it to the static
 * WorksheetText; two tests read whole files through Convert. Cells are placed by the column and
 * row in their records, so the expected text shows both the format of a value and its position.
 */
#include "voranaocx/formats/lotus_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/voranaocx/biff_writer.h"
#include "tests/voranaocx/encodings.h"

namespace voranaocx {
namespace {
using voranaocx_test::Le16;
using voranaocx_test::LeDouble;
using voranaocx_test::Sjis;

// A record is its type, the length of its data and the data. The length leaves out the four bytes
// in front, and the walk relies on it to find the next record.
std::string Record(uint16_t type, std::string_view data) { return Le16(type) + Le16(static_cast<uint32_t>(data.size())) + std::string(data); }
// The column comes before the row.
std::string CellHead(uint8_t format, uint16_t column, uint16_t row) {
  return std::string(1, static_cast<char>(format)) + Le16(column) + Le16(row);
}
std::string Number(uint8_t format, double value, uint16_t column = 0, uint16_t row = 0) {
  return Record(14, CellHead(format, column, row) + LeDouble(value));
}
// The caller's text includes the alignment prefix, such as ' or ^, and the closing NUL is added
// here. Cases that need a label without it build the record by hand.
std::string Label(std::string_view prefixed, uint16_t column = 0, uint16_t row = 0) {
  return Record(15, CellHead(0xFF, column, row) + std::string(prefixed) + std::string(1, '\0'));
}

struct SheetCase {
  const char* name;
  std::string content;
  std::string expected;
};

class LotusSheets : public ::testing::TestWithParam<SheetCase> {};

TEST_P(LotusSheets, GiveTheCells) {
  EXPECT_EQ(CLotusConverter::WorksheetText(GetParam().content), GetParam().expected) << GetParam().name;
}

// In the number formats the high four bits choose the kind and the low four the decimals: 0x02
// gives 3.50 and 0x12 gives 1.23e+04. From 0x70 up the low bits choose a special form instead. A
// hidden or NaN cell still takes its column, hence the leading tab. Rows without cells give no
// line, so row 3 follows row 0 directly. The cut record keeps 4 + 5 bytes, enough to place an
// empty cell. Currency writes byte 0x5C, which Japanese fonts show as a yen sign.
INSTANTIATE_TEST_SUITE_P(
    Records, LotusSheets,
    ::testing::Values(
        SheetCase{"label and fixed number", Label("'name") + Number(0x02, 3.5, 1), "name\t3.50"},
        SheetCase{"centred prefix dropped, right-aligned kept", Label("^mid") + Label("\"right", 1), "mid\t\"right"},
        SheetCase{"integer cell", Record(13, CellHead(0x00, 0, 0) + Le16(static_cast<uint16_t>(-5))), "-5"},
        SheetCase{"exponent", Number(0x12, 12345), "1.23e+04"},
        SheetCase{"currency", Number(0x21, 5), "\\5.0"},
        SheetCase{"percent", Number(0x30, 0.25), "25%"},
        SheetCase{"date", Number(0x72, 40000), "2009/07/06"},
        SheetCase{"month and day", Number(0x73, 40000), Sjis("07月06日")},
        SheetCase{"year and month", Number(0x74, 40000), Sjis("2009年07月")},
        SheetCase{"hidden", Number(0x75, 1) + Number(0x00, 2, 1), "\t2"},
        SheetCase{"special default: shortest form", Number(0xFF, 2.5), "2.5"},
        SheetCase{"not a number", Number(0x02, std::nan("")) + Number(0x00, 1, 1), "\t1"},
        SheetCase{"formula shows its result", Record(16, CellHead(0x01, 0, 0) + LeDouble(0.375) + Le16(0)), "0.4"},
        SheetCase{"rows and columns", Label("'a") + Label("'b", 2, 0) + Label("'c", 1, 3), "a\t\tb\r\n\tc"},
        SheetCase{"column 256 is not placed", Label("'a") + Label("'x", 256, 0) + Label("'b", 1, 0), "a\tb"},
        SheetCase{"three-dimensional labels",
                  Record(22, Le16(0) + std::string{0, 2} + "'x" + std::string(1, '\0')) +
                      Record(22, Le16(1) + std::string{0, 0} + "y" + std::string(1, '\0')),
                  "\t\tx\r\ny"},
        SheetCase{"end of file ends the walk", Label("'a") + Record(1, "") + Label("'b", 1), "a"},
        SheetCase{"unknown records skipped", Record(0, Le16(0x406)) + Record(6, std::string(8, '\0')) + Label("'a"), "a"},
        SheetCase{"a label too long for a cell", Record(15, CellHead(0xFF, 0, 0) + "'" + std::string(300, 'x')), ""},
        SheetCase{"a record past the end", Label("'a") + Label("'bcd", 1).substr(0, 9), "a\t"},
        SheetCase{"a label without its NUL", Record(15, CellHead(0xFF, 0, 0) + "'ab"), "ab"},
        SheetCase{"an empty file", "", ""}));

std::string ConvertFixture(const std::string& name) {
  platform::File file;
  // Needs KELPRA_SOURCE in the environment; the marker text makes a missing fixture plain in the
  // failure message.
  if (!file.Open(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/lotus/" + name)) return "<cannot open>";
  return CLotusConverter().Convert(file);
}

TEST(LotusConverterTest, Worksheet) {
  EXPECT_EQ(ConvertFixture("sample.wk1"), Sjis("品名\t3.50\r\n\"右寄せ\t42\t25.0%\r\n2009/07/06\t\t\\1234\t12.5\r\n"
                                               "\t\t\t全文検索のテスト"));
}

// The older and newer worksheets go through the same Convert, which has to tell them apart from
// the content alone, as no extension is passed.
TEST(LotusConverterTest, ThreeDimensionalWorksheet) {
  EXPECT_EQ(ConvertFixture("sample.wk3"), Sjis("立体の表\t\t三列目\r\n\tロータス"));
}

}  // namespace
}  // namespace voranaocx
