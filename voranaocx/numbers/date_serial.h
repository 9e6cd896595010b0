// Date-time serials of spreadsheets (days since 30 December 1899; the
// fraction is the time of day) written after strftime-like patterns.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// Date patterns with Japanese units, in Shift_JIS.
inline constexpr std::string_view kYearMonthDayKanji = "%Y\x94\x4E%m\x8C\x8E%d\x93\xFA";  // %Y年%m月%d日
inline constexpr std::string_view kYearMonthKanji = "%Y\x94\x4E%m\x8C\x8E";               // %Y年%m月
inline constexpr std::string_view kMonthDayKanji = "%m\x8C\x8E%d\x93\xFA";                // %m月%d日
inline constexpr std::string_view kHourMinuteKanji = "%H\x8E\x9E%M\x95\xAA";              // %H時%M分
inline constexpr std::string_view kHourMinuteSecondKanji = "%H\x8E\x9E%M\x95\xAA%S\x95\x62";  // %H時%M分%S秒

// Appends serial written after pattern: %Y year, %y its last two digits, %m
// month, %d day, %b English month abbreviation, %H hour (0-23), %M minute,
// %S second, %p AM or PM, %% a percent sign; everything else is copied (so
// Shift_JIS text such as 年 passes). The time is rounded to the second. A
// serial below 0 or from the year 10000 on is no date: nothing is appended
// and false returned.
bool AppendDateSerial(double serial, std::string_view pattern, std::string& out);

}  // namespace voranaocx
