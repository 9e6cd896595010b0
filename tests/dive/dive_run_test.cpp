// Keyword dives from end to end: the matcher reading through the driver
// over a temporary tree.
#include "kelpra/dive/dive_run.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tests/support/dive_harness.h"

namespace {

using testing_support::DiveHarness;

// attributes, when given, replace those of the method.
std::vector<std::string> KeywordDive(DiveHarness& dive, const std::string& keywordUtf8, int method = 0,
                                     const char* attributes = nullptr) {
  EXPECT_TRUE(dive.Prepare(platform::Utf8ToCp932(keywordUtf8), "*.txt", dive.tree.Root()));
  dive.request.searchMethod = method;
  CSearchMethodList methods;
  if (attributes) methods.SetAttributes(static_cast<size_t>(method), CDString(attributes));
  // The flag has to be up before the run, since a dive that finds it down ends as interrupted.
  SetDiveRunning(true);
  dive.driver.PrepareDive(dive.request);
  CMetaChars metaChars;
  CMetaStringArray registered;
  RunPreparedDive(dive.driver, dive.request, methods, {metaChars, registered}, dive.options.readSize);
  dive.driver.EndDive();
  std::vector<std::string> lines;
  // The list holds Shift_JIS; converting it lets the tests compare with plain UTF-8 literals.
  for (const std::string& line : dive.Lines()) lines.push_back(platform::Cp932ToUtf8(line));
  return lines;
}

TEST(DiveRun, PlainKeywordFindsEveryLineWithItsNumber) {
  DiveHarness dive;
  dive.tree.Write("a.txt", platform::Utf8ToCp932("一行目\r\n検索と検索\r\nなし\r\n最後の検索"));
  std::vector<std::string> lines = KeywordDive(dive, "検索");
  EXPECT_EQ(lines, (std::vector<std::string>{dive.tree.Root() + "/", "a.txt", "(2)検索と検索", "(4)最後の検索"}));
  // Entry 0 is the folder, 1 the file and 2 the first hit line. Two hits in one line make one
  // entry with two marks, so hitLines counts lines and not hits. The last line is found although
  // no line end closes it.
  EXPECT_EQ(dive.list.Entries()[2].marks.Count(), 2u);
  EXPECT_EQ(dive.list.Counters().hitLines, 2u);
}

TEST(DiveRun, KeywordAcrossABlockBoundaryIsFoundOnce) {
  DiveHarness dive;
  dive.options.readSize = 1024;
  // The keyword takes bytes 1020 to 1026 and so lies across the 1024-byte mark.
  std::string content(1020, 'a');
  content += "KEYWORD\n";
  dive.tree.Write("a.txt", content);
  std::vector<std::string> lines = KeywordDive(dive, "KEYWORD");
  ASSERT_EQ(lines.size(), 3u);
  // numberB is the byte offset of the hit in the file, numberA its line number.
  EXPECT_EQ(dive.list.Entries()[2].numberB, 1020);
  EXPECT_EQ(dive.list.Entries()[2].numberA, 1);
}

// A file that fills the 1024-byte buffer exactly: the word test at its
// last byte has no next block to wait for.
TEST(DiveRun, WholeWordAtTheEndOfAFileThatFillsTheBufferIsFound) {
  const char* kWholeWord = "110010000";
  for (const std::string& last : {std::string(" KEYWORD"), std::string(" KEYWORDS")}) {
    DiveHarness dive;
    dive.options.readSize = 1024;
    // The filler shrinks as the ending grows, 1015 + 8 or 1014 + 9, so both files are 1023 bytes
    // long.
    dive.tree.Write("a.txt", std::string(1023 - last.size(), 'a') + last);
    std::vector<std::string> lines = KeywordDive(dive, "KEYWORD", 0, kWholeWord);
    // Three lines are folder, file and hit. A file without a hit leaves none, not even its name.
    EXPECT_EQ(lines.size(), last == " KEYWORD" ? 3u : 0u) << last;
  }
}

TEST(DiveRun, FuzzyMethodFindsHalfWidthAcrossASpaceAndALineBreak) {
  DiveHarness dive;
  dive.tree.Write("a.txt", platform::Utf8ToCp932("前置き キー\r\nワード です"));
  std::vector<std::string> lines = KeywordDive(dive, "ｷｰﾜｰﾄﾞ", 1);
  ASSERT_EQ(lines.size(), 3u);
  // A hit that runs over a line break is listed once, under the line where it begins.
  EXPECT_EQ(lines[2], "(1)前置き キー");
}

TEST(DiveRun, EmptyResultSaysNothingWasFound) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "nothing here\n");
  EXPECT_TRUE(KeywordDive(dive, "absent").empty());
  EXPECT_EQ(dive.hooks.panes[0], "見つかりませんでした: 0 paths - 0 files - 0 lines Found");
}

}  // namespace
