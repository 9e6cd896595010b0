// How a spreadsheet cell's number becomes text: the kinds of number formats
// workbooks use, the rules that derive one from a format text, and the
// formatting itself. Locale-independent: a host's locale never changes the
// decimal point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace voranaocx {

// Days from the 1904 date system's origin to the 1900 one's.
constexpr double kDate1904Offset = 1462;

struct NumberFormat {
  enum class Kind { kGeneral, kFixed, kExponent, kPercent, kDate, kBlank };

  Kind kind = Kind::kGeneral;
  int decimals = 0;              // kFixed, kPercent; kGeneral: the most decimals shown
  std::string_view datePattern;  // kDate: a pattern of DateSerialText (static text)

  static NumberFormat General(int decimals) { return {Kind::kGeneral, decimals, {}}; }
  static NumberFormat Fixed(int decimals) { return {Kind::kFixed, decimals, {}}; }
  static NumberFormat Exponent() { return {Kind::kExponent, 6, {}}; }
  static NumberFormat Percent(int decimals) { return {Kind::kPercent, decimals, {}}; }
  static NumberFormat Date(std::string_view pattern) { return {Kind::kDate, 0, pattern}; }
  // Formats that show nothing this library can write.
  static NumberFormat Blank() { return {Kind::kBlank, 0, {}}; }
};

// The format a workbook's own format text stands for: "General" (some
// programs define it again under a number of their own) is General with
// two decimals; with a "0", fixed
// decimals (as many as the zeros right after a "." that follows the first
// "0"), as a percentage when the text holds "%"; else, with a "y", "m" or "d"
// in either case, a year/month/day date; else nothing.
std::optional<NumberFormat> CustomNumberFormat(std::string_view formatText);

// Appends value in format. Dates take value as a date-time serial (days since
// 30 December 1899, the fraction being the time of day); serials outside
// years 1899 to 9999 give nothing. General: fixed-point with up to `decimals`
// decimals and no trailing zeros, exponent form above 1e32.
void AppendFormattedNumber(double value, const NumberFormat& format, std::string& out);

}  // namespace voranaocx
