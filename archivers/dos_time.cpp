/*
 * Converts between packed 16-bit DOS date and time words and time_t, going through local time.
 */
#include "archivers/dos_time.h"

namespace archivers {

std::time_t FromDosDateTime(uint16_t date, uint16_t time) {
  std::tm local{};
  // tm_year counts from 1900 and DOS from 1980, so a stored 40 becomes 120, the year 2020.
  local.tm_year = ((date >> 9) & 0x7F) + 80;
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = (time >> 11) & 0x1F;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  // -1 lets mktime work out whether summer time applied.
  local.tm_isdst = -1;
  std::time_t when = std::mktime(&local);
  return when == static_cast<std::time_t>(-1) ? 0 : when;
}

void ToDosDateTime(std::time_t when, uint16_t& date, uint16_t& time) {
  std::tm local{};
  // Seven bits of year reach 2107; later times get the fallback as well.
  if (!localtime_r(&when, &local) || local.tm_year < 80 || local.tm_year > 80 + 127) {
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

}  // namespace archivers
