/*
 * Converts a serial to a calendar date and time of day, then writes them by walking a pattern.
 * AppendDateSerial checks the range, rounds to whole seconds, lets CivilFromDays work out the date
 * and expands the "%" codes. The range check comes before any output, so a rejected serial leaves
 * the text untouched.
 */
#include "voranaocx/numbers/date_serial.h"

#include <cmath>
#include <cstdint>

namespace voranaocx {

namespace {
constexpr double kFirstInvalidSerial = 2958466;  // 1 January 10000
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSerialToUnixDays = 25569;  // 30 December 1899 to 1 January 1970
constexpr std::string_view kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DateTime {
  int year, month, day, hour, minute, second;
};

// Proleptic Gregorian date of a count of days since 1 January 1970.
void CivilFromDays(int64_t days, DateTime& out) {
  // Counts from 1 March of year 0 instead, which puts the leap day at the end of a year. Day 0
  // becomes 719468: era 4, year 369 of it, day 306, shifted month 10, hence 1 January 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // From March on, every five months have 153 days, so integer arithmetic finds the month without
  // a table.
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  out.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  out.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

void AppendTwoDigits(int value, std::string& out) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}
}  // namespace

bool AppendDateSerial(double serial, std::string_view pattern, std::string& out) {
  if (!(serial >= 0 && serial < kFirstInvalidSerial)) return false;  // also NaN
  // Rounding before the split lets the carry reach the date: 0.999999 is 86399.91 seconds, becomes
  // 86400 and gives 31 December 1899, 00:00:00.
  const int64_t seconds = std::llround(serial * kSecondsPerDay);
  DateTime t{};
  CivilFromDays(seconds / kSecondsPerDay - kSerialToUnixDays, t);
  const int64_t secondOfDay = seconds % kSecondsPerDay;
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);

  // Going byte by byte is fine for Shift_JIS, as no trail byte equals "%".
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A "%" at the very end has no letter to read and is copied.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'Y': out += std::to_string(t.year); break;
      case 'y': AppendTwoDigits(t.year % 100, out); break;
      case 'm': AppendTwoDigits(t.month, out); break;
      case 'd': AppendTwoDigits(t.day, out); break;
      case 'b': out += kMonthNames[t.month - 1]; break;
      case 'H': AppendTwoDigits(t.hour, out); break;
      case 'M': AppendTwoDigits(t.minute, out); break;
      case 'S': AppendTwoDigits(t.second, out); break;
      case 'p': out += t.hour < 12 ? "AM" : "PM"; break;
      default: out += pattern[i]; break;  // "%%" and unknown letters
    }
  }
  return true;
}

}  // namespace voranaocx
