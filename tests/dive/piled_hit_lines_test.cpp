// A file with very many hit lines hands them on while it is read, to a front
// end that forgets what it was handed, once its entry can no longer change.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/dive_harness.h"

namespace {

using testing_support::DiveHarness;
using testing_support::WantedHit;

struct Handed {
  std::vector<std::string> lines;  // every entry handed on, in order
  int times = 0;                   // how often entries were handed on
  bool binary = false;             // a file entry handed on was binary
};

// Dives a folder holding f.txt with content, a hit at each of hits, into
// a front end that forgets every entry it is handed.
Handed DiveForgetting(const std::string& content, const std::vector<WantedHit>& hits) {
  DiveHarness dive;
  dive.options.maxLines = 1000000;
  dive.tree.Write("f.txt", content);
  Handed handed;
  dive.hooks.forgetsSettled = true;
  dive.hooks.onSettled = [&] {
    for (const std::string& line : dive.Lines()) handed.lines.push_back(line);
    const CListEntryArray& entries = dive.list.Entries();
    for (int i = 0; i < entries.Count(); ++i) handed.binary = handed.binary || entries[i].binary;
    ++handed.times;
    dive.list.ForgetEntries();
  };
  EXPECT_TRUE(dive.Prepare("KEY", "*.txt", dive.tree.Root()));
  dive.Run(hits);
  return handed;
}

// content: count lines "KEY\n", then tail; a hit at the start of each line.
std::string Lines(int count, const std::string& tail, std::vector<WantedHit>& hits) {
  std::string content;
  for (int i = 0; i < count; ++i) {
    hits.push_back({static_cast<int64_t>(content.size()), 3});
    content += "KEY\n";
  }
  return content + tail;
}

// The entries after the folder entry.
std::vector<std::string> Expected(int count) {
  std::vector<std::string> lines{"f.txt"};
  for (int i = 1; i <= count; ++i) lines.push_back("(" + std::to_string(i) + ")KEY");
  return lines;
}

TEST(PiledHitLines, AreHandedOnWhileTheFileIsReadWhenItHoldsNoNul) {
  std::vector<WantedHit> hits;
  Handed handed = DiveForgetting(Lines(10000, "", hits), hits);
  ASSERT_FALSE(handed.lines.empty());
  EXPECT_EQ(handed.lines.front().back(), '/');  // the folder entry
  EXPECT_EQ(std::vector<std::string>(handed.lines.begin() + 1, handed.lines.end()), Expected(10000));
  EXPECT_GE(handed.times, 3);
  EXPECT_FALSE(handed.binary);
}

// A NUL that a later block with a hit may hold keeps the lines until the file
// is done; the block holding it has no hit here, so the file is no binary one.
TEST(PiledHitLines, WaitForTheFilesEndWhenItHoldsNul) {
  std::vector<WantedHit> hits;
  Handed handed = DiveForgetting(Lines(10000, std::string(300000, 'x') + '\0', hits), hits);
  EXPECT_EQ(handed.lines.size(), Expected(10000).size() + 1);
  EXPECT_EQ(handed.times, 1);
  EXPECT_FALSE(handed.binary);
}

// Once a hit's block held NUL the file is binary for good.
TEST(PiledHitLines, OfABinaryFileAreHandedOnOnceItsEntryIsBinary) {
  std::vector<WantedHit> hits;
  Handed handed = DiveForgetting(Lines(10000, std::string(1, '\0'), hits), hits);
  EXPECT_EQ(handed.lines.size(), Expected(10000).size() + 1);
  EXPECT_GE(handed.times, 3);
  EXPECT_TRUE(handed.binary);
}

// Two files named alike apart from case are two files: each hit line is its own.
TEST(PiledHitLines, FilesNamedAlikeApartFromCaseKeepTheirOwnLines) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "KEY");
  dive.tree.Write("A.txt", "KEY");
  ASSERT_TRUE(dive.Prepare("KEY", "*.txt", dive.tree.Root()));
  dive.Run({{0, 3}});
  std::vector<std::string> lines = dive.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "(1)KEY"), 2) << ::testing::PrintToString(lines);
  EXPECT_EQ(dive.hooks.panes[3], "    2");  // the hit line count shows every line
}

}  // namespace
