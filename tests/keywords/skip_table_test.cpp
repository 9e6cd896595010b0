#include "kelpra/keywords/skip_table.h"

#include <gtest/gtest.h>

#include <map>

#include "kelpra/keywords/pattern_compiler.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::Sjis;

CSkipTable PlainTable(const std::string& keyword, bool ignoreCase, bool widthFolding) {
  CCompileOptions options;
  options.ignoreCase = ignoreCase;
  options.widthFolding = widthFolding;
  CGrepPattern pattern{CDString(keyword)};
  EXPECT_EQ(CompilePattern(pattern, options, true, true), 1);
  CSkipTable table;
  BuildPlainSkipTable(pattern, table);
  return table;
}

// Checks the listed entries; every other entry must hold `others`.
void ExpectEntries(const CSkipTable& table, const std::map<int, int>& entries, int others) {
  for (int b = 0; b < 256; ++b) {
    auto found = entries.find(b);
    EXPECT_EQ(table[b], found != entries.end() ? found->second : others) << "byte " << b;
  }
}

TEST(SkipTable, DistancesFromTheEnd) {
  ExpectEntries(PlainTable("abca", false, false), {{'a', 0}, {'b', 2}, {'c', 1}}, 4);
  ExpectEntries(PlainTable("ab", true, false), {{'a', 1}, {'A', 1}, {'b', 0}, {'B', 0}}, 2);
}

TEST(SkipTable, WidthFoldingCountsRowZeroBytes) {
  // ガ: row 0 ｶﾞ (0xB6 0xDE), row 1 ガ (0x83 0x4B); a: 'a' and ａ (0x82 0x81).
  ExpectEntries(PlainTable(Sjis("ガa"), false, true),
                {{0xB6, 2}, {0xDE, 1}, {0x83, 2}, {0x4B, 1}, {'a', 0}, {0x82, 1}, {0x81, 0}}, 3);
}

TEST(SkipTable, LongKeywordsStopAt255) {
  CSkipTable table = PlainTable(std::string(300, 'x') + "y", false, false);
  EXPECT_EQ(table['y'], 0);
  EXPECT_EQ(table['x'], 1);
  EXPECT_EQ(table['z'], 255);
}

TEST(SkipTable, NulNeverStops) {
  CSkipTable table = PlainTable(std::string("a\0", 2), false, false);
  EXPECT_EQ(table[0], 2);
}

TEST(SkipTable, Adjustments) {
  CSkipTable table;
  table.fill(9);
  table['\n'] = table['\r'] = 3;  // a line-break unit
  AdjustSkipTable(CIgnoreOptions{}, table);
  EXPECT_EQ(table['\n'], 3);
  EXPECT_EQ(table['\r'], 4);

  // An ignored CR that ends a line alone may stand right before the
  // match's last byte, as an ignored LF may.
  table.fill(9);
  AdjustSkipTable(CIgnoreOptions{true, true, true, CDString(Sjis("・-"))}, table);
  ExpectEntries(table, {{'\n', 1}, {'\r', 1}, {' ', 1}, {'\t', 1}, {0x81, 2}, {0x40, 1}, {0x45, 1}, {'-', 1}}, 9);

  // A keyword ending in LF: an ignored CR must not jump over that LF.
  table.fill(9);
  table['\n'] = 0;
  AdjustSkipTable(CIgnoreOptions{true, false, true, CDString()}, table);
  EXPECT_EQ(table['\n'], 0);
  EXPECT_EQ(table['\r'], 1);

  table.fill(9);
  AdjustSkipTable(CIgnoreOptions{false, true, false, CDString(Sjis("・"))}, table);
  ExpectEntries(table, {{' ', 1}, {'\t', 1}, {0x81, 1}, {0x45, 1}}, 9);
}

}  // namespace
