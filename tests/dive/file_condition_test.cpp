/*
 * Checks the conditions a file must meet in a dive: date texts turned into seconds, the date
 * choices that fill those texts, their validation, and the kinds of file wanted. A fixed noon is
 * passed in place of the clock, so "today" or "this week" gives the same result whenever the tests
 * run. The last table maps extensions to archive kinds.
 */
#include "kelpra/dive/file_condition.h"

#include <gtest/gtest.h>

#include "kelpra/common/messages.h"
#include "kelpra/dive/archive_kinds.h"

namespace {

TEST(FileCondition, DateBoundsFromTexts) {
  // Without a date there is no bound, and a time alone does not make one.
  EXPECT_EQ(DateBound("", "10:00", false), 0);
  EXPECT_EQ(DateBound("2026/12/15", "", false), DateBound("2026-12-15", "00:00", false));
  // An end without a time means the last second of the day: 23:59 plus 59 seconds.
  EXPECT_EQ(DateBound("2026/12/15", "", true), DateBound("2026/12/15", "23:59", false) + 59);
  EXPECT_EQ(DateBound("99/1/2", "", false), DateBound("1999/01/02", "0:0", false));
  EXPECT_EQ(DateBound("2026/12/15", "10:30", false) - DateBound("2026/12/15", "", false), 10 * 3600 + 30 * 60);
}

TEST(FileCondition, RadioButtonsFillTheBoxes) {
  CFileCondition condition;
  int64_t tuesdayNoon = DateBound("2026/12/15", "12:00", false);  // a Tuesday
  condition.FillDates(CDateCondition::kToday, tuesdayNoon);
  EXPECT_EQ(condition.fromDate, "2026/12/15");
  EXPECT_EQ(condition.fromTime, "00:00");
  EXPECT_EQ(condition.toTime, "23:59");
  condition.FillDates(CDateCondition::kYesterday, tuesdayNoon);
  EXPECT_EQ(condition.fromDate, "2026/12/14");
  EXPECT_EQ(condition.toDate, "2026/12/14");
  // The week starts on Sunday and ends at the given day, not at the coming Saturday.
  condition.FillDates(CDateCondition::kThisWeek, tuesdayNoon);
  EXPECT_EQ(condition.fromDate, "2026/12/13");  // Sunday
  EXPECT_EQ(condition.toDate, "2026/12/15");
}

TEST(FileCondition, ValidationMessages) {
  int64_t now = DateBound("2026/12/15", "12:00", false);
  CFileCondition condition;
  EXPECT_EQ(condition.Validate(now), 0);
  condition.dateCondition = CDateCondition::kAny;
  condition.fromDate = "2026/12/16";
  EXPECT_EQ(condition.Validate(now), msg::kStartAfterNow);
  condition.fromDate = "";
  condition.toDate = "2026/12/16";
  EXPECT_EQ(condition.Validate(now), msg::kEnterDateTime);
  CFileCondition none;
  // These two kinds are on by default, so both must be cleared to leave nothing chosen.
  none.other = none.document = 0;
  EXPECT_EQ(none.Validate(now), msg::kNoKindChosen);
}

TEST(FileCondition, KindsMaskAndDocumentKinds) {
  CFileCondition condition;
  EXPECT_EQ(condition.KindsMask(), kKindDocument | kKindOther);
  condition.system = condition.hidden = condition.program = 1;
  // Five kinds, one bit each: 1 + 2 + 4 + 8 + 16.
  EXPECT_EQ(condition.KindsMask(), 31);
  EXPECT_EQ(condition.DocumentKind("DOCX"), 1);
  EXPECT_EQ(condition.DocumentKind("123"), 24);
  EXPECT_EQ(condition.DocumentKind("html"), -1);  // its switch is off by default
  EXPECT_EQ(condition.DocumentKind("txt"), -1);
  EXPECT_TRUE(IsProgramFile("setup.EXE"));
  EXPECT_TRUE(IsProgramFile("run.cmd"));
  EXPECT_FALSE(IsProgramFile("exe.txt"));
  EXPECT_TRUE(IsArchiveExtension("TGZ"));
  EXPECT_FALSE(IsArchiveExtension("txt"));
}

TEST(ArchiveKinds, KindOfAnExtensionInAnyCase) {
  struct Case {
    const char* extension;
    int kind;
  } cases[] = {{"lzh", 0}, {"ZIP", 1}, {"Arj", 2}, {"bz2", 3}, {"Z", 3}, {"cab", 4}, {"rAr", 5},
               {"xz", 3},  {"TXZ", 3},  {"zst", 3}, {"tzst", 3}, {"lz4", 3}, {"lzma", 3}, {"lz", 3},
               {"tlz", 3}, {"tbz2", 3}, {"",  -1},  {"txt", -1}, {"zi", -1}, {"zipx", -1}, {"tar.gz", -1},
               {"lz5", -1}, {"TBZ2", 3}, {"tbz22", -1}, {"gzz", -1}};
  // The whole extension must match, letter case aside: "tar.gz" is not cut down to "gz", and
  // neither "zi" nor "zipx" passes for "zip".
  for (const Case& c : cases) EXPECT_EQ(ArchiveKindOfExtension(c.extension), c.kind) << c.extension;
  // A NUL byte is no padding: "\0gz" is not "gz".
  EXPECT_EQ(ArchiveKindOfExtension(std::string_view("\0gz", 3)), -1);
  EXPECT_EQ(ArchiveKindOfExtension(std::string_view("gz\0", 3)), -1);
}

}  // namespace
