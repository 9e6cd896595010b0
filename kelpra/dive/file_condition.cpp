/*
 * Keeps the user's choice of file kinds, dates and document kinds, and turns it into the values a
 * dive tests. Dates pass through the four text boxes: FillDates writes them for a named period,
 * Validate checks hand-entered ones, and ApplyDates parses them into numeric bounds. All times are
 * local time counted in seconds as if it were UTC, so no time zone is applied here. Load and Save
 * carry the kind switches but not the dates.
 */
#include "kelpra/dive/file_condition.h"

#include <ctime>
#include <vector>

#include "kelpra/common/dfile.h"
#include "kelpra/common/messages.h"
#include "platform/fs.h"
#include "platform/profile.h"

namespace {

constexpr const char* kSection = "FindOption";
constexpr int64_t kDay = 24 * 60 * 60;

// Collects runs of digits, at most the given number of them, and skips everything else: "2024/5/7"
// gives 2024, 5 and 7. Text without a digit gives an empty list, which DateBound takes as not set.
std::vector<int> Numbers(std::string_view text, size_t most) {
  std::vector<int> numbers;
  size_t pos = 0;
  while (pos < text.size() && numbers.size() < most) {
    while (pos < text.size() && (text[pos] < '0' || text[pos] > '9')) ++pos;
    if (pos >= text.size()) break;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits beyond the sixth are consumed but dropped, so a long run cannot overflow the int.
      if (value < 100000) value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    numbers.push_back(value);
  }
  return numbers;
}

// Local-time seconds of a calendar date and time.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  // timegm applies no zone offset and carries fields that are out of range: 30 February 2023
  // becomes 2 March.
  return static_cast<int64_t>(timegm(&fields));
}

std::string DateText(int64_t local) {
  std::time_t t = static_cast<std::time_t>(local);
  std::tm fields{};
  gmtime_r(&t, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d", &fields);
  return text;
}

}  // namespace

// The array starts zeroed, so without this loop every document kind would be off until Load runs.
CFileCondition::CFileCondition() {
  for (int row = 0; row < kDocumentKindCount; ++row)
    documentSwitches[static_cast<size_t>(row)] = kDocumentKinds[static_cast<size_t>(row)].defaultOn;
}

int CFileCondition::KindsMask() const {
  auto bit = [](int on, int value) { return on ? value : 0; };
  return bit(system, kKindSystem) + bit(hidden, kKindHidden) + bit(program, kKindProgram) +
         bit(document, kKindDocument) + bit(other, kKindOther);
}

// A kind that is switched off gives the same -1 as an unlisted extension, so callers cannot tell
// the two apart.
int CFileCondition::DocumentKind(std::string_view extension) const {
  int row = DocumentKindRow(extension);
  return row >= 0 && documentSwitches[static_cast<size_t>(row)] ? row : -1;
}

void CFileCondition::FillDates(CDateCondition condition, int64_t now) {
  // The double remainder rounds down for times before 1970 as well: for -1 it takes off 86399 and
  // gives -86400, the start of that day.
  int64_t today = now - (now % kDay + kDay) % kDay;
  int64_t from = today;
  int64_t to = today;
  if (condition == CDateCondition::kYesterday) {
    from = to = today - kDay;
  } else if (condition == CDateCondition::kThisWeek) {
    // 1970-01-01 was a Thursday: day number + 4 gives the weekday, Sunday 0.
    int64_t weekday = ((today / kDay) + 4) % 7;
    // Day 0 gives weekday 4 and goes back four days to Sunday; day 3, itself a Sunday, gives 0 and
    // stays.
    from = today - weekday * kDay;
  } else if (condition != CDateCondition::kToday) {
    // For kNone and kAny the boxes keep what they hold.
    return;
  }
  fromDate = DateText(from);
  fromTime = "00:00";
  toDate = DateText(to);
  toTime = "23:59";
}

int CFileCondition::Validate(int64_t now) const {
  if (KindsMask() == 0) return msg::kNoKindChosen;
  // Only hand-entered dates are checked. Both dates may be empty, but an end without a start is
  // refused.
  if (dateCondition == CDateCondition::kAny) {
    int64_t start = DateBound(fromDate, fromTime, false);
    if (start > now) return msg::kStartAfterNow;
    if (start == 0 && DateBound(toDate, toTime, true) != 0) return msg::kEnterDateTime;
  }
  return 0;
}

// Except for kNone the bounds come from the boxes alone, so for a named period FillDates must have
// run first, or old text is parsed.
void CFileCondition::ApplyDates() {
  if (dateCondition == CDateCondition::kNone) {
    dateFrom = dateTo = 0;
    return;
  }
  dateFrom = DateBound(fromDate, fromTime, false);
  dateTo = DateBound(toDate, toTime, true);
}

void CFileCondition::Load(const platform::Profile& profile) {
  hidden = profile.GetInt(kSection, "fHideFile", 0) != 0;
  other = profile.GetInt(kSection, "fOtherFile", 1) != 0;
  program = profile.GetInt(kSection, "fProgFile", 0) != 0;
  document = profile.GetInt(kSection, "fDocFile", 1) != 0;
  system = profile.GetInt(kSection, "fSysFile", 0) != 0;
  for (int row = 0; row < kDocumentKindCount; ++row) {
    const CDocumentKind& kind = kDocumentKinds[static_cast<size_t>(row)];
    // Any nonzero setting is stored as 1, and a missing one takes the row's default.
    documentSwitches[static_cast<size_t>(row)] = profile.GetInt(kSection, std::string(kind.key), kind.defaultOn) != 0;
  }
}

void CFileCondition::Save(const platform::Profile& profile) const {
  profile.WriteInt(kSection, "fHideFile", hidden);
  profile.WriteInt(kSection, "fOtherFile", other);
  profile.WriteInt(kSection, "fProgFile", program);
  profile.WriteInt(kSection, "fDocFile", document);
  profile.WriteInt(kSection, "fSysFile", system);
  for (int row = 0; row < kDocumentKindCount; ++row)
    profile.WriteInt(kSection, std::string(kDocumentKinds[static_cast<size_t>(row)].key),
                     documentSwitches[static_cast<size_t>(row)]);
}

bool IsProgramFile(std::string_view name) {
  std::string extension = CDFile(std::string(name)).Extension();
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return extension == "EXE" || extension == "COM" || extension == "CMD";
}

// Missing parts are filled in: "2024" means 1 January 2024, and a time of "9" means 09:00, or
// 09:00:59 as an end bound.
int64_t DateBound(std::string_view date, std::string_view time, bool isEnd) {
  std::vector<int> ymd = Numbers(date, 3);
  if (ymd.empty()) return 0;
  while (ymd.size() < 3) ymd.push_back(1);
  if (ymd[0] < 100) ymd[0] += 1900;
  std::vector<int> hm = Numbers(time, 2);
  if (hm.empty()) hm = isEnd ? std::vector<int>{23, 59} : std::vector<int>{0, 0};
  while (hm.size() < 2) hm.push_back(0);
  // An end bound takes in its whole minute: a file written at 23:59:30 was
  // written "at 23:59".
  return LocalSeconds(ymd[0], ymd[1], ymd[2], hm[0], hm[1]) + (isEnd ? 59 : 0);
}
