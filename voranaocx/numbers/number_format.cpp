/*
 * Derives a NumberFormat from a workbook's format text and writes numbers by one.
 * CustomNumberFormat searches the text for a few telling characters instead of parsing it;
 * AppendFormattedNumber switches on the resulting kind. Numbers go through Written, which formats
 * into a buffer on the caller's stack, while dates go to AppendDateSerial.
 */
#include "voranaocx/numbers/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "voranaocx/numbers/date_serial.h"

namespace voranaocx {

namespace {
constexpr int kMaxDecimals = 30;  // what spreadsheet programs allow
constexpr double kGeneralExponentAbove = 1e32;
constexpr std::string_view kYearMonthDay = "%Y/%m/%d";
constexpr std::string_view kGeneral = "general";
constexpr int kGeneralDecimals = 2;

// Room for the largest double in fixed-point notation with kMaxDecimals.
using NumberBuffer = char[400];

// The result points into buffer, so it must be used before the buffer is written again. Decimals
// outside 0 to 30 are clamped, and a failed conversion gives an empty text.
std::string_view Written(double value, std::chars_format form, int decimals, NumberBuffer& buffer) {
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, form, std::clamp(decimals, 0, kMaxDecimals));
  return error == std::errc() ? std::string_view(buffer, static_cast<size_t>(end - buffer)) : std::string_view();
}

std::string_view WithoutTrailingZeros(std::string_view fixed) {
  // Without this test "100" would shrink to "1"; it also keeps back() from an empty text. "12.50"
  // becomes "12.5" and "3.00" becomes "3".
  if (fixed.find('.') == std::string_view::npos) return fixed;
  while (fixed.back() == '0') fixed.remove_suffix(1);
  if (fixed.back() == '.') fixed.remove_suffix(1);
  return fixed;
}

bool ContainsDateLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return c == 'y' || c == 'Y' || c == 'm' || c == 'M' || c == 'd' || c == 'D';
  });
}
}  // namespace

std::optional<NumberFormat> CustomNumberFormat(std::string_view formatText) {
  if (formatText.size() == kGeneral.size() &&
      std::equal(formatText.begin(), formatText.end(), kGeneral.begin(),
                 [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
    return NumberFormat::General(kGeneralDecimals);
  // The "0" is tested before the date letters, so a text with both is a number format. "#,##0.00"
  // gives two fixed decimals, "0%" a percentage with none, and "yyyy/mm/dd" goes on to the date
  // test.
  const size_t zero = formatText.find('0');
  if (zero != std::string_view::npos) {
    int decimals = 0;
    if (zero + 1 < formatText.size() && formatText[zero + 1] == '.')
      for (size_t i = zero + 2; i < formatText.size() && formatText[i] == '0' && decimals < kMaxDecimals; ++i)
        ++decimals;
    const bool percent = formatText.find('%') != std::string_view::npos;
    return percent ? NumberFormat::Percent(decimals) : NumberFormat::Fixed(decimals);
  }
  if (ContainsDateLetter(formatText)) return NumberFormat::Date(kYearMonthDay);
  return std::nullopt;
}

void AppendFormattedNumber(double value, const NumberFormat& format, std::string& out) {
  NumberBuffer buffer;
  switch (format.kind) {
    case NumberFormat::Kind::kGeneral:
      // fabs makes large negative numbers take the exponent form too. NaN fails the comparison and
      // goes the fixed way.
      if (std::fabs(value) > kGeneralExponentAbove)
        out += Written(value, std::chars_format::scientific, format.decimals, buffer);
      else
        out += WithoutTrailingZeros(Written(value, std::chars_format::fixed, format.decimals, buffer));
      break;
    case NumberFormat::Kind::kFixed:
      out += Written(value, std::chars_format::fixed, format.decimals, buffer);
      break;
    case NumberFormat::Kind::kExponent:
      out += Written(value, std::chars_format::scientific, format.decimals, buffer);
      break;
    case NumberFormat::Kind::kPercent:
      // The cell holds the fraction: 0.256 with no decimals is written as "26%".
      out += Written(value * 100, std::chars_format::fixed, format.decimals, buffer);
      out += '%';
      break;
    case NumberFormat::Kind::kDate:
      // The result can be ignored, as a serial out of range appends nothing.
      AppendDateSerial(value, format.datePattern, out);
      break;
    case NumberFormat::Kind::kBlank:
      break;
  }
}

}  // namespace voranaocx
