// Reading blocks and locating hit lines, through a client that asks for hits
// at chosen file offsets.
#include <gtest/gtest.h>

#include <random>

#include "platform/codepage.h"
#include "tests/support/dive_harness.h"

namespace {

using testing_support::DiveHarness;
using testing_support::WantedHit;

// A 1024-byte buffer: the first block scans bytes up to here, holding back
// the rest of what it read for the next block, which starts kOverlap bytes
// before it.
constexpr int kFirstScanEnd = 1024 - 1 - CDiveOptions::kLineTextMax;
constexpr int kSecondBlockStart = kFirstScanEnd - CGrepBlock::kOverlap;

// The hit lines of one file, "(line)text" each.
std::vector<std::string> HitLines(DiveHarness& dive, const std::string& content, const std::vector<WantedHit>& hits) {
  dive.tree.Write("f.txt", content);
  EXPECT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
  dive.Run(hits);
  std::vector<std::string> lines = dive.Lines();
  if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);  // folder and file entries
  return lines;
}

TEST(ReadLocate, LineBreakKinds) {
  struct Case {
    bool crIsNewLine;
    std::string content;
    int64_t hit;
    std::string expected;
  };
  const Case cases[] = {
      {true, "one\ntwo\nthree", 8, "(3)three"},
      {true, "one\r\ntwo\r\nthree", 10, "(3)three"},
      {true, "one\rtwo\rthree", 8, "(3)three"},
      {true, "one\r\rthree", 5, "(3)three"},
      {false, "one\rtwo\rthree", 8, "(1)one"},  // a CR-only file is one long line
      {false, "one\r\ntwo\nthree", 9, "(3)three"},
      {true, "a\tb\x01" "c\n", 0, "(1)a b c"},  // control bytes show as blanks
  };
  for (const Case& c : cases) {
    DiveHarness dive;
    dive.options.crIsNewLine = c.crIsNewLine;
    EXPECT_EQ(HitLines(dive, c.content, {{c.hit, 1}}), std::vector<std::string>{c.expected})
        << c.crIsNewLine << " " << c.content;
  }
}

TEST(ReadLocate, LongLineTextStartsSixBytesBeforeTheHitAndMarksShareIt) {
  DiveHarness dive;
  std::string line(300, 'x');
  line.replace(200, 3, "KEY");
  line.replace(250, 3, "KEY");
  std::vector<std::string> lines = HitLines(dive, "first\n" + line + "\n", {{6 + 200, 3}, {6 + 250, 3}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "(2)xxxxxxKEY" + std::string(47, 'x') + "KEY" + std::string(47, 'x'));
  const CListEntry& entry = dive.list.Entries()[2];
  ASSERT_EQ(entry.marks.Count(), 2u);
  EXPECT_EQ(entry.marks[0].start, 6);
  EXPECT_EQ(entry.marks[1].start, 56);
  EXPECT_EQ(entry.numberB, 206);
}

TEST(ReadLocate, SixBytesBeforeNeverSplitsADoubleByteCharacter) {
  DiveHarness dive;
  // 100 times あ (0x82A0), then the hit at byte 201: 201 - 6 = 195 is a trail byte.
  std::string line;
  for (int i = 0; i < 100; ++i) line += "\x82\xa0";
  line += "xKEY";
  std::vector<std::string> lines = HitLines(dive, line, {{201, 3}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "(1)\x82\xa0\x82\xa0\x82\xa0xKEY");
  EXPECT_EQ(dive.list.Entries()[2].marks[0].start, 7);
}

TEST(ReadLocate, LineStartingInTheOverlapIsReadFromTheNewBlock) {
  DiveHarness dive;
  dive.options.readSize = 1024;
  std::string content(kSecondBlockStart + 200, 'a');
  content += "\nbegin-" + std::string(100, 'b') + "-KEY-tail\nnext";
  int64_t lineStart = kSecondBlockStart + 201;
  int64_t key = static_cast<int64_t>(content.find("KEY"));
  ASSERT_GE(key, kFirstScanEnd);
  std::vector<std::string> lines = HitLines(dive, content, {{key, 3}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "(2)begin-" + std::string(100, 'b') + "-KEY-tail");
  EXPECT_EQ(dive.list.Entries()[2].marks[0].start, key - lineStart);
}

TEST(ReadLocate, LineStartingBeforeTheBlockShowsTheTextAroundItsFirstHit) {
  DiveHarness dive;
  dive.options.readSize = 1024;
  std::string content = std::string(599, 'a') + "\n" + std::string(500, 'c') + "KEY\nnext KEY\n";
  std::vector<std::string> lines = HitLines(dive, content, {{1100, 3}, {1109, 3}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "(2)ccccccKEY");
  EXPECT_EQ(lines[1], "(3)next KEY");
  EXPECT_EQ(dive.list.Entries()[2].marks[0].start, 6);
}

TEST(ReadLocate, ALongLineIsCutAtACharacterNotInsideOne) {
  std::string kanji = platform::Utf8ToCp932("検");
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += kanji;
  DiveHarness dive;
  // 1 + 63 * 2 bytes fit; the 64th character would end one byte past the limit.
  std::vector<std::string> lines = HitLines(dive, "x" + wide + "\n", {{1, 2}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "(1)x" + wide.substr(0, 126));
}

TEST(ReadLocate, HitFarIntoALineThatGoesOnInTheNextBlock) {
  DiveHarness dive;
  dive.options.readSize = 1024;
  // Line 2 starts at 10 and runs past the first block; hits on it in both
  // blocks, the first 5 bytes before the first block's scanned bytes end.
  std::string content = "123456789\n" + std::string(1500, 'd') + "\nend";
  int64_t first = kFirstScanEnd - 5;
  std::vector<std::string> lines = HitLines(dive, content, {{first, 2}, {1200, 2}, {1512, 3}});
  ASSERT_EQ(lines.size(), 2u);
  // The text is whole though it runs past what the first block scanned.
  EXPECT_EQ(lines[0], "(2)" + std::string(CDiveOptions::kLineTextMax, 'd'));
  EXPECT_EQ(lines[1], "(3)end");
  const CListEntry& line = dive.list.Entries()[2];
  ASSERT_EQ(line.marks.Count(), 2u);
  EXPECT_EQ(line.marks[0].start, 6);
  EXPECT_EQ(line.marks[1].start, 1200 - (first - 6));  // measured from the same text start
}

// Lines of every length up to beyond the text limit, with a hit somewhere in
// each: the text shown is the line from its start, or from 6 bytes before a
// hit far into it, up to the limit, wherever the blocks end.
TEST(ReadLocate, EveryHitLineIsWholeWhereverTheBlocksEnd) {
  std::mt19937 random(5);
  std::string content;
  std::vector<WantedHit> hits;
  std::vector<std::string> expected;
  for (int n = 1; content.size() < 40000; ++n) {
    std::string line(random() % 300 + 1, 'x');
    for (char& c : line) c = static_cast<char>('a' + random() % 26);
    size_t hit = random() % line.size();
    size_t start = hit <= static_cast<size_t>(CDiveOptions::kLineTextMax) ? 0 : hit - 6;
    hits.push_back({static_cast<int64_t>(content.size() + hit), 1});
    expected.push_back("(" + std::to_string(n) + ")" + line.substr(start, CDiveOptions::kLineTextMax));
    content += line + "\n";
  }
  for (int readSize : {1024, 4096}) {
    DiveHarness dive;
    dive.options.readSize = readSize;
    dive.options.maxLines = 100000;
    EXPECT_EQ(HitLines(dive, content, hits), expected) << readSize;
  }
}

TEST(ReadLocate, KeywordInTheOverlapIsSeenOnceWithItsOffset) {
  DiveHarness dive;
  dive.options.readSize = 1024;
  std::string content(kFirstScanEnd - 3, 'a');
  content += "KEYWORD and more";
  // The client reports the hit from the block where it starts after the scan start.
  std::vector<std::string> lines = HitLines(dive, content, {{kFirstScanEnd - 3, 7}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(dive.list.Entries()[2].numberB, kFirstScanEnd - 3);
}

// Line numbers over many blocks with mixed line ends, against a plain count
// of the whole file.
TEST(ReadLocate, LineNumbersAcrossManyBlocks) {
  for (bool crIsNewLine : {true, false}) {
    std::mt19937 random(crIsNewLine ? 7 : 11);
    std::string content;
    const char* ends[] = {"\n", "\r\n", "\r"};
    while (content.size() < 20000) {
      content += std::string(random() % 90, 'x');
      content += ends[random() % 3];
    }
    // A CR LF pair split exactly where the first block's scan ends.
    content[kFirstScanEnd - 2] = 'y';
    content[kFirstScanEnd - 1] = '\r';
    content[kFirstScanEnd] = '\n';
    std::vector<WantedHit> hits;
    std::vector<int> expected;
    int line = 1;
    int lastLine = 0;
    for (size_t pos = 0; pos < content.size(); ++pos) {
      char c = content[pos];
      if (c != '\r' && c != '\n' && random() % 40 == 0 && line != lastLine) {
        hits.push_back({static_cast<int64_t>(pos), 1});
        expected.push_back(line);
        lastLine = line;
      }
      if (c == '\n' && !(crIsNewLine && pos > 0 && content[pos - 1] == '\r')) ++line;
      if (c == '\r' && crIsNewLine) ++line;
    }
    DiveHarness dive;
    dive.options.readSize = 1024;
    dive.options.maxLines = 100000;
    dive.options.crIsNewLine = crIsNewLine;
    dive.tree.Write("f.txt", content);
    ASSERT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
    dive.Run(hits);
    std::vector<int> got;
    const CListEntryArray& entries = dive.list.Entries();
    for (int i = 0; i < entries.Count(); ++i)
      if (entries[i].Kind() == CEntryKind::kHitLine) got.push_back(entries[i].numberA);
    EXPECT_EQ(got, expected) << "crIsNewLine " << crIsNewLine;
  }
}

// The next block is scanned and counted from where the first one's scan
// ended, so a CR LF pair there is split between the two counts.
TEST(ReadLocate, LineEndSplitWhereTheNextBlockIsCountedFrom) {
  struct Case {
    bool crIsNewLine;
    std::string end;  // at the first block's last scanned byte
    int line;
  };
  const Case cases[] = {
      {true, "\r\n", 2}, {false, "\r\n", 2}, {true, "\r", 2}, {false, "\r", 1}, {true, "\n\n", 3}, {true, "\r\r\n", 3},
  };
  for (const Case& c : cases) {
    DiveHarness dive;
    dive.options.readSize = 1024;
    dive.options.crIsNewLine = c.crIsNewLine;
    std::string content = std::string(kFirstScanEnd - 1, 'a') + c.end + "KEY\n";
    int64_t key = static_cast<int64_t>(content.find("KEY"));
    std::vector<std::string> lines = HitLines(dive, content, {{key, 3}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(dive.list.Entries()[2].numberA, c.line) << c.crIsNewLine << " " << c.end.size();
    if (c.line > 1) {
      EXPECT_EQ(lines[0], "(" + std::to_string(c.line) + ")KEY") << c.crIsNewLine << " " << c.end.size();
    }
  }
}

TEST(ReadLocate, EmptyFileIsOpenedAndClosedWithoutHits) {
  DiveHarness dive;
  EXPECT_TRUE(HitLines(dive, "", {{0, 1}}).empty());
  EXPECT_EQ(dive.list.Counters().scannedFiles, 1u);
  EXPECT_EQ(dive.list.Entries().Count(), 0);
}

}  // namespace
