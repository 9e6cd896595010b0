/*
 * Maps a format index to a NumberFormat through two switches. ExcelBuiltInFormat settles indices
 * above 63 by range, then asks SharedBuiltInFormat, and decides what is left itself. Callers that
 * need just the common indices can use the shared switch directly and handle nullopt in their own
 * way.
 */
#include "voranaocx/numbers/excel_formats.h"

#include "voranaocx/numbers/date_serial.h"

namespace voranaocx {

namespace {
constexpr int kGeneralDecimals = 2;
constexpr uint32_t kLastBuiltInFormat = 63;
}  // namespace

std::optional<NumberFormat> SharedBuiltInFormat(uint32_t index) {
  switch (index) {
    case 9: return NumberFormat::Percent(0);
    case 10: return NumberFormat::Percent(2);
    case 11: case 48:
      // Exponent takes no argument, so both indices show six decimals.
      return NumberFormat::Exponent();
    // NumberFormat keeps a view of the pattern, so patterns must be literals or other static text,
    // as they are here.
    case 14: return NumberFormat::Date("%Y/%m/%d");
    case 15: return NumberFormat::Date("%d-%b-%y");
    case 16: return NumberFormat::Date("%d-%b");
    case 17: return NumberFormat::Date("%b-%y");
    case 18: return NumberFormat::Date("%H:%M %p");
    case 19: return NumberFormat::Date("%H:%M:%S %p");
    case 20: return NumberFormat::Date("%H:%M");
    case 21: return NumberFormat::Date("%H:%M:%S");
    case 22: return NumberFormat::Date("%Y/%m/%d %H:%M");
    case 31: return NumberFormat::Date(kYearMonthDayKanji);
    case 45: case 47:
      return NumberFormat::Date("%M:%S");
    case 46: return NumberFormat::Date("[%H]:%M:%S");
    case 55: return NumberFormat::Date(kYearMonthKanji);
    default: return std::nullopt;
  }
}

NumberFormat ExcelBuiltInFormat(uint32_t index) {
  // So 100 gives whole numbers, while 164 and 500 give two decimals.
  if (index > kLastBuiltInFormat) return NumberFormat::Fixed(index < kFirstExcelCustomFormat ? 0 : 2);
  if (std::optional<NumberFormat> shared = SharedBuiltInFormat(index)) return *shared;
  // Holds indices the shared switch leaves out; one listed in both would take the shared format.
  switch (index) {
    case 0: return NumberFormat::General(kGeneralDecimals);
    case 2: case 4: case 7: case 8: case 39: case 40: case 43: case 44:
      return NumberFormat::Fixed(2);
    case 30: return NumberFormat::Date("%m/%d/%y");
    case 32: return NumberFormat::Date(kHourMinuteKanji);
    case 33: return NumberFormat::Date(kHourMinuteSecondKanji);
    case 56: return NumberFormat::Date(kMonthDayKanji);
    case 57: return NumberFormat::Date("%Y.%m.%d");
    case 58: return NumberFormat::Date(kYearMonthDayKanji);
    // Whole-number formats such as 1 and 3 end here, together with indices that have no case of
    // their own.
    default: return NumberFormat::Fixed(0);
  }
}

}  // namespace voranaocx
