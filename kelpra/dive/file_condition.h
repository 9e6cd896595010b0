// The file conditions of a dive request: which kinds of files, which
// modification dates, and which document kinds go through the converter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kelpra/dive/document_kinds.h"

namespace platform {
class Profile;
}

// Bits of the kinds mask.
enum : int {
  kKindSystem = 1,
  kKindHidden = 2,
  kKindProgram = 4,
  kKindDocument = 8,
  kKindOther = 16,
};

enum class CDateCondition { kNone = 0, kToday = 1, kYesterday = 2, kThisWeek = 3, kAny = 4 };

struct CFileCondition {
  CDateCondition dateCondition = CDateCondition::kNone;
  int64_t dateFrom = 0;  // local-time seconds, 0 = not set
  int64_t dateTo = 0;
  int hidden = 0;
  int other = 1;
  int program = 0;
  int document = 1;
  int system = 0;
  std::array<int, kDocumentKindCount> documentSwitches{};
  // The four date boxes of the dialog.
  std::string fromDate, fromTime, toDate, toTime;

  CFileCondition();

  int KindsMask() const;
  // The converter row of an extension, or -1 when it is not listed or its
  // switch is off.
  int DocumentKind(std::string_view extension) const;

  // Fills the four boxes for today, yesterday or this week (weeks start on
  // Sunday), seen from local time now.
  void FillDates(CDateCondition condition, int64_t now);
  // The dialog's OK check: 0 when the record may be taken, else the message
  // number to show.
  int Validate(int64_t now) const;
  // Takes the bounds from the boxes (none when the condition is none).
  void ApplyDates();

  void Load(const platform::Profile& profile);
  void Save(const platform::Profile& profile) const;
};

// Whether the name's extension is EXE, COM or CMD (any case).
bool IsProgramFile(std::string_view name);

// A bound from a date text (year, month, day; a year below 100 is 19xx) and
// a time text (hour, minute); any non-digit separates numbers. An empty time
// is 00:00 for a start and 23:59 for an end; an empty date gives 0.
int64_t DateBound(std::string_view date, std::string_view time, bool isEnd);
