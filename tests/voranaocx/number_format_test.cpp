/*
 * Checks how numbers and date serials from spreadsheets become text. AppendFormattedNumber writes
 * a value by a NumberFormat, CustomNumberFormat derives such a format from a user's format text,
 * and AppendDateSerial fills a strftime-like pattern from a day count. The writers append to a
 * string given by the caller, so the two helpers start from an empty one to get just the new text.
 */
#include "voranaocx/numbers/number_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/voranaocx/encodings.h"
#include "voranaocx/numbers/date_serial.h"

namespace voranaocx {
namespace {

std::string Formatted(double value, const NumberFormat& format) {
  std::string out;
  AppendFormattedNumber(value, format, out);
  return out;
}

std::string Date(double serial, std::string_view pattern) {
  std::string out;
  AppendDateSerial(serial, pattern, out);
  return out;
}

TEST(NumberFormatTest, FormatsEachKind) {
  // General writes the shortest form with at most the given decimals: 2.5 stays 2.5, 3.14159 is
  // cut to 3.14. A huge value turns to exponent form and a tiny one to 0. A date before day 0
  // gives an empty text.
  struct Case {
    double value;
    NumberFormat format;
    const char* expected;
  } cases[] = {
      {2.5, NumberFormat::Fixed(0), "2"},  // half to even, as printf rounds
      {3.5, NumberFormat::Fixed(0), "4"},
      {-1234.567, NumberFormat::Fixed(2), "-1234.57"},
      {0.5, NumberFormat::Percent(0), "50%"},
      {0.12345, NumberFormat::Percent(2), "12.35%"},
      {12.3456, NumberFormat::Exponent(), "1.234560e+01"},
      {1e20, NumberFormat::Fixed(0), "100000000000000000000"},
      {1.0, NumberFormat::Fixed(99), "1.000000000000000000000000000000"},  // at most 30 decimals
      {40000, NumberFormat::Date("%Y/%m/%d"), "2009/07/06"},
      {-1, NumberFormat::Date("%Y/%m/%d"), ""},
      {7, NumberFormat::Blank(), ""},
      {2.5, NumberFormat::General(2), "2.5"},
      {3.14159, NumberFormat::General(2), "3.14"},
      {100, NumberFormat::General(2), "100"},
      {1e40, NumberFormat::General(2), "1.00e+40"},
      {1e-40, NumberFormat::General(2), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatted(c.value, c.format), c.expected) << c.value;
}

TEST(NumberFormatTest, NonFiniteValuesAreWrittenAsWords) {
  EXPECT_EQ(Formatted(std::numeric_limits<double>::infinity(), NumberFormat::Fixed(2)), "inf");
  // With a date format NaN gives nothing, not a word, because there is no day to write.
  EXPECT_EQ(Formatted(std::numeric_limits<double>::quiet_NaN(), NumberFormat::Date("%Y")), "");
}

TEST(NumberFormatTest, CustomFormatsFromTheirText) {
  // The decimals come from the first section, so the part after ";" has no say. Date formats all
  // end in one pattern, whatever their order or fields; even "h:mm" shows the day.
  struct Case {
    const char* text;
    NumberFormat::Kind kind;
    int decimals;
  } cases[] = {
      {"0.000", NumberFormat::Kind::kFixed, 3},
      {"#,##0", NumberFormat::Kind::kFixed, 0},
      {"#,##0.00_ ;[Red]\\-#,##0.00\\ ", NumberFormat::Kind::kFixed, 2},
      {"0.0%", NumberFormat::Kind::kPercent, 1},
      {"0%", NumberFormat::Kind::kPercent, 0},
      {"0.0#0", NumberFormat::Kind::kFixed, 1},  // only the zeros right after the point
      {"yyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"d\"\xE6\x97\xA5\"", NumberFormat::Kind::kDate, 0},
      {"YYYY/MM/DD", NumberFormat::Kind::kDate, 0},
      {"h:mm", NumberFormat::Kind::kDate, 0},
  };
  for (const Case& c : cases) {
    auto format = CustomNumberFormat(c.text);
    ASSERT_TRUE(format) << c.text;
    EXPECT_EQ(format->kind, c.kind) << c.text;
    // The pattern matters for dates and the decimals for the other kinds, so each case checks the
    // one that applies.
    if (c.kind == NumberFormat::Kind::kDate)
      EXPECT_EQ(format->datePattern, "%Y/%m/%d") << c.text;
    else
      EXPECT_EQ(format->decimals, c.decimals) << c.text;
  }
  auto general = CustomNumberFormat("GENERAL");
  ASSERT_TRUE(general);
  EXPECT_EQ(general->kind, NumberFormat::Kind::kGeneral);
  EXPECT_EQ(general->decimals, 2);
  // Quoted text is not searched for the word General. No format is returned for this, for "@" or
  // for an empty text, so the result must be tested before use.
  EXPECT_FALSE(CustomNumberFormat("\"Total\"General"));
  EXPECT_FALSE(CustomNumberFormat("@"));
  EXPECT_FALSE(CustomNumberFormat(""));
}

// The fraction is the part of a day: 0.75 * 24 gives 18:00. Seconds are rounded before the day is
// split off, so 0.99999999, which is 86399.999 seconds, moves on to the next date. An unknown
// field keeps its letter without the percent sign, and a lone "%" at the end stays.
TEST(DateSerialTest, WritesEachField) {
  EXPECT_EQ(Date(40000.75, "%Y/%m/%d %H:%M:%S %p"), "2009/07/06 18:00:00 PM");
  EXPECT_EQ(Date(40000.25, "%H:%M %p"), "06:00 AM");
  EXPECT_EQ(Date(40000, "%d-%b-%y"), "06-Jul-09");
  EXPECT_EQ(Date(36526, "%b %d %Y %%"), "Jan 01 2000 %");
  EXPECT_EQ(Date(0, "%Y/%m/%d"), "1899/12/30");
  EXPECT_EQ(Date(60, "%Y/%m/%d"), "1900/02/28");  // days counted since 30 December 1899
  EXPECT_EQ(Date(2958465.99999, "%Y/%m/%d %H:%M:%S"), "9999/12/31 23:59:59");
  EXPECT_EQ(Date(0.99999999, "%Y/%m/%d %H:%M:%S"), "1899/12/31 00:00:00");  // rounded up to midnight
  EXPECT_EQ(Date(45000, voranaocx_test::Sjis("%Y年%m月%d日")), voranaocx_test::Sjis("2023年03月15日"));
  EXPECT_EQ(Date(40000, "[%H]:%M:%S %q%"), "[00]:00:00 q%");
}

TEST(DateSerialTest, SerialsOutsideTheCalendarGiveNothing) {
  // The "x" shows that a refused serial leaves the output untouched. Serials run from 0 up to, but
  // not including, 2958466.
  std::string out = "x";
  EXPECT_FALSE(AppendDateSerial(-0.5, "%Y", out));
  EXPECT_FALSE(AppendDateSerial(2958466, "%Y", out));
  EXPECT_FALSE(AppendDateSerial(1e300, "%Y", out));
  EXPECT_FALSE(AppendDateSerial(std::numeric_limits<double>::quiet_NaN(), "%Y", out));
  EXPECT_EQ(out, "x");
}

TEST(DateSerialTest, The1904SystemIsShiftedByItsOffset) {
  // The shift is four years and a day: 2009/07/06 becomes 2013/07/07, which is 1462 days later.
  EXPECT_EQ(Date(40000 + kDate1904Offset, "%Y/%m/%d"), "2013/07/07");
}

}  // namespace
}  // namespace voranaocx
