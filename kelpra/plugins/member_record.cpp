/*
 * Turns the fixed-size fields of an archive library's member record into find data, with the
 * packed DOS date and time counted as seconds since 1970 by plain calendar arithmetic.
 */
#include "kelpra/plugins/member_record.h"

#include <cstring>

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // Years start in March here, so the leap day falls at the end. For 1980-01-01 the year becomes
  // 1979, the era 4, the year of era 379 and the day of year 306, which gives day 3652.
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

}  // namespace

int64_t DosTimeToLocalSeconds(uint16_t date, uint16_t time) {
  unsigned day = date & 0x1F, month = (date >> 5) & 0x0F;
  int64_t year = 1980 + (date >> 9);
  // A zero day or a month outside 1-12 becomes 1, so an all-zero date reads as 1980-01-01.
  if (day == 0) day = 1;
  if (month == 0 || month > 12) month = 1;
  int64_t seconds = (time >> 11) * 3600 + ((time >> 5) & 0x3F) * 60 + (time & 0x1F) * 2;
  return DaysFromCivil(year, month, day) * 86400 + seconds;
}

platform::FindData MemberFindData(const ArchiverMemberRecord& record) {
  platform::FindData data;
  static constexpr struct { char letter; uint32_t bit; } kLetters[] = {
      {'R', platform::kAttrReadOnly}, {'H', platform::kAttrHidden}, {'S', platform::kAttrSystem},
      {'D', platform::kAttrFolder},   {'A', platform::kAttrArchive},
  };
  const char* attribute = record.attribute;
  // A field filled to its last byte may have no terminator, so lengths are bounded by the array.
  size_t attributeLength = strnlen(attribute, sizeof record.attribute);
  for (const auto& [letter, bit] : kLetters)
    if (std::memchr(attribute, letter, attributeLength)) data.attributes |= bit;
  data.name.assign(record.fileName, strnlen(record.fileName, sizeof record.fileName));
  data.sizeLow = record.originalSize;
  data.writeTime = DosTimeToLocalSeconds(record.date, record.time);
  return data;
}
