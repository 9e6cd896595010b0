/*
 * Runs dives over temporary file trees and checks what the result list then holds: entries, marks,
 * counters, pane texts and log. Most tests write files, call Prepare and then Run with wanted hits
 * given as file offset and length, the same offsets for each file dived. Tests of provisional hits
 * drive the driver themselves: PrepareDive and SetDiveRunning first, then RunDive with a callback
 * that opens a file entry, reads, adds hits and settles, and EndDive last. Entries form one flat
 * array of folder, file and hit lines in that order, so fixed indexes such as 2 for the first hit
 * line depend on the files each test writes.
 */
#include "kelpra/dive/find_list.h"

#include <gtest/gtest.h>
#include <utime.h>

#include "kelpra/common/messages.h"
#include "kelpra/dive/file_condition.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "tests/support/dive_harness.h"
#include "tests/support/temp_tree.h"

namespace {

using testing_support::DiveHarness;

TEST(ListEntryArray, GrowsPastTheFirstBatchKeepingEntries) {
  CListEntryArray entries;
  for (int i = 0; i < 5000; ++i) {
    CListEntry* entry = entries.Append();
    ASSERT_NE(entry, nullptr);
    entry->numberA = i;
  }
  EXPECT_EQ(entries.Count(), 5000);
  EXPECT_EQ(entries[4095].numberA, 4095);
  EXPECT_EQ(entries[4999].numberA, 4999);
  // Lowering the count leaves the slots' contents alone: slot 10 still holds the 10 the loop
  // wrote. Code that appends after a shrink has to set the fields it relies on.
  entries.SetCount(10);
  EXPECT_EQ(entries.Append()->numberA, 10);  // slots are reused as they are
}

TEST(MarkFinds, KeepTheMarksInOrderWhateverTheirCount) {
  for (int count : {0, 1, 2, 5, 3000}) {
    CMarkFinds marks;
    // Both objects hold marks before the real ones arrive, so a count of 0 shows that Clear and
    // Assign leave nothing old behind, and a count of 1 that Assign can shrink its target from two
    // marks.
    marks.Add({99, 99});
    marks.Clear();
    for (int i = 0; i < count; ++i) marks.Add({i, i + 1});
    CMarkFinds copy;
    copy.Add({7, 7});
    copy.Add({8, 8});
    copy.Assign(marks);
    ASSERT_EQ(copy.Count(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(copy[static_cast<size_t>(i)].start, i);
      EXPECT_EQ(copy[static_cast<size_t>(i)].length, i + 1);
    }
  }
}

TEST(ListEntry, KindFollowsThePath) {
  CListEntry entry;
  // An entry whose path was never set counts as a hit line; folder and file entries are told apart
  // from it by their path.
  EXPECT_EQ(entry.Kind(), CEntryKind::kHitLine);
  entry.path.SetPath("/a/");
  EXPECT_EQ(entry.Kind(), CEntryKind::kFolder);
  entry.path.SetPath("setup.exe");
  EXPECT_EQ(entry.Kind(), CEntryKind::kProgram);
  entry.path.SetPath("a.txt");
  EXPECT_EQ(entry.Kind(), CEntryKind::kDocument);
  // The path is still a.txt, so this shows that the system attribute outranks the extension.
  entry.path.attributes = platform::kAttrSystem;
  EXPECT_EQ(entry.Kind(), CEntryKind::kSystem);
}

TEST(FindList, TwoHitsInOneLineMakeOneEntryWithTwoMarks) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "xx KEY yy KEY\nKEY\n");
  dive.tree.Write("sub/b.txt", "xx KEY\n");
  ASSERT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
  dive.Run({{3, 3}, {10, 3}, {14, 3}});
  // The same line number in two files gives two entries.
  std::string folder = dive.tree.Root() + "/";
  EXPECT_EQ(dive.Lines(), (std::vector<std::string>{folder, "a.txt", "(1)xx KEY yy KEY", "(2)KEY", folder + "sub/",
                                                    "b.txt", "(1)xx KEY"}));
  const CListEntry& first = dive.list.Entries()[2];
  ASSERT_EQ(first.marks.Count(), 2u);
  EXPECT_EQ(first.marks[0].start, 3);
  EXPECT_EQ(first.marks[1].start, 10);
  // Hit lines are counted, not marks: four marks in all make three lines.
  EXPECT_EQ(dive.list.Counters().hitLines, 3u);
  EXPECT_EQ(dive.list.Counters().folderEntries, 2u);
  EXPECT_EQ(dive.hooks.title, "Kelpra");
}

TEST(FindList, MaxLinesStopsTheDiveWithMessage654) {
  DiveHarness dive;
  dive.options.maxLines = 3;
  dive.tree.Write("a.txt", "K\nK\nK\nK\nK\n");
  ASSERT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
  // Five lines are hit but the limit is 3, so the dive breaks off inside the file and Run reports
  // 0.
  EXPECT_EQ(dive.Run({{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}}), 0);
  EXPECT_EQ(dive.list.Counters().hitLines, 3u);
  EXPECT_EQ(dive.hooks.panes[3], "    3");
  // The log is kept in code page 932 and has to be converted before it can be compared with the
  // UTF-8 literals below.
  std::string log = platform::Cp932ToUtf8(dive.Log());
  EXPECT_NE(log.find(" リストが、指定した最大表示行数に達しました。\r\n"), std::string::npos);
  EXPECT_NE(log.find("最大表示行数に達しました: 1 paths - 1 files - 3 lines Found"), std::string::npos);
  // Reaching the limit closes with its own summary line; the text for an interrupted dive must not
  // appear as well.
  EXPECT_EQ(log.find("処理は中断されました"), std::string::npos);
  EXPECT_TRUE(dive.hooks.boxes.empty());  // fNoErrDsp keeps it in the log
}

TEST(FindList, SettleZeroRemovesProvisionalEntriesWithTheirFolder) {
  DiveHarness dive;
  std::string a = dive.tree.Write("a.txt", "one KEY\n");
  std::string b = dive.tree.Write("b.txt", "KEY two\n");
  ASSERT_TRUE(dive.Prepare("k", "a.txt;b.txt", dive.tree.Root()));
  dive.driver.PrepareDive(dive.request);
  SetDiveRunning(true);
  int file = 0;
  auto provisional = [&] {
    // The first file's verdict is false, the second's true.
    EXPECT_TRUE(dive.driver.BeginFileEntry(2));
    EXPECT_GT(dive.driver.ReadNext(), 0);
    const CGrepBlock& block = dive.driver.Block();
    // KEY stands at offset 4 in a.txt and at 0 in b.txt, so the callback depends on a.txt being
    // dived first. The same number serves as file offset and as index into the block, which holds
    // because these files fit in the first block.
    int64_t at = file == 0 ? 4 : 0;
    EXPECT_TRUE(dive.driver.AddHit(at, 3, block.bytes + at, 2));
    return dive.driver.SettleFile(file++ == 0 ? 0 : 1);
  };
  dive.driver.RunDive(provisional, 1024, 1);
  dive.driver.EndDive();
  // Settling a.txt with 0 has to undo its line, its file entry and the folder entry made for it,
  // in the list and in the counters. The folder must still be listed once for b.txt.
  EXPECT_EQ(dive.Lines(), (std::vector<std::string>{dive.tree.Root() + "/", "b.txt", "(1)KEY two"}));
  const CFindCounters& counters = dive.list.Counters();
  EXPECT_EQ(counters.folderEntries, 1u);
  EXPECT_EQ(counters.fileEntries, 1u);
  EXPECT_EQ(counters.hitLines, 1u);
  EXPECT_EQ(dive.list.ProvisionalCount(), 0);
}

// A front end that prints settled entries and forgets them sees each file
// with its folder and hit lines once, and the counters stay whole.
TEST(FindList, SettledEntriesComeOncePerFileAndMayBeForgotten) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "xx KEY yy KEY\nKEY\n");
  dive.tree.Write("b.txt", "no hit here\n");
  dive.tree.Write("sub/c.txt", "xx KEY KEY\n");
  ASSERT_TRUE(dive.Prepare("k", "a.txt;sub;c.txt", dive.tree.Root()));
  std::vector<std::vector<std::string>> settled;
  // The lines have to be copied before ForgetEntries empties the list. What a later call sees is
  // then only what was added since, which is why sub/c.txt arrives without a.txt.
  dive.hooks.onSettled = [&] {
    settled.push_back(dive.Lines());
    dive.list.ForgetEntries();
  };
  dive.Run({{3, 3}, {10, 3}, {7, 3}, {14, 3}});
  std::string folder = dive.tree.Root() + "/";
  EXPECT_EQ(settled, (std::vector<std::vector<std::string>>{{folder, "a.txt", "(1)xx KEY yy KEY", "(2)KEY"},
                                                              {folder + "sub/", "c.txt", "(1)xx KEY KEY"}}));
  EXPECT_EQ(dive.list.Entries().Count(), 0);
  EXPECT_EQ(dive.list.Counters().hitLines, 3u);
  EXPECT_EQ(dive.list.Counters().fileEntries, 2u);
  EXPECT_EQ(dive.list.Counters().folderEntries, 2u);
}

// Provisional entries are not final: a file whose verdict removes them
// settles nothing.
TEST(FindList, ProvisionalEntriesWaitForTheVerdict) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "one KEY\n");
  dive.tree.Write("b.txt", "KEY two\n");
  ASSERT_TRUE(dive.Prepare("k", "a.txt;b.txt", dive.tree.Root()));
  std::vector<std::vector<std::string>> settled;
  // Starts at a value no count can have, so the 0 expected at the end also proves that the hook
  // ran.
  int provisionalWhenSettled = -1;
  dive.hooks.onSettled = [&] {
    settled.push_back(dive.Lines());
    provisionalWhenSettled = dive.list.ProvisionalCount();
  };
  dive.driver.PrepareDive(dive.request);
  SetDiveRunning(true);
  int file = 0;
  auto provisional = [&] {
    EXPECT_TRUE(dive.driver.BeginFileEntry(2));
    EXPECT_GT(dive.driver.ReadNext(), 0);
    int64_t at = file == 0 ? 4 : 0;
    EXPECT_TRUE(dive.driver.AddHit(at, 3, dive.driver.Block().bytes + at, 2));
    // Checked in both files: in the first, adding a provisional hit must not call the hook, and in
    // the second, the rejection of a.txt must not have called it either.
    EXPECT_TRUE(settled.empty());
    return dive.driver.SettleFile(file++ == 0 ? 0 : 1);
  };
  dive.driver.RunDive(provisional, 1024, 1);
  dive.driver.EndDive();
  EXPECT_EQ(settled, (std::vector<std::vector<std::string>>{{dive.tree.Root() + "/", "b.txt", "(1)KEY two"}}));
  EXPECT_EQ(provisionalWhenSettled, 0);
}

TEST(FindList, WithdrawnHitDoesNotSwallowALaterHitInItsLine) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "KEY KEY\n");
  ASSERT_TRUE(dive.Prepare("k", "a.txt", dive.tree.Root()));
  dive.driver.PrepareDive(dive.request);
  SetDiveRunning(true);
  dive.driver.RunDive(
      [&] {
        dive.driver.BeginFileEntry(2);
        dive.driver.ReadNext();
        const unsigned char* bytes = dive.driver.Block().bytes;
        dive.driver.AddHit(0, 3, bytes, 2);
        dive.driver.WithdrawLastProvisionalHit();
        dive.driver.AddHit(4, 3, bytes + 4, 2);
        return dive.driver.SettleFile(1);
      },
      1024, 1);
  dive.driver.EndDive();
  ASSERT_EQ(dive.list.Entries().Count(), 3);
  const CListEntry& line = dive.list.Entries()[2];
  ASSERT_EQ(line.marks.Count(), 1u);
  EXPECT_EQ(line.marks[0].start, 4);
}

TEST(FindList, WithdrawnHitTakesBackOnlyItsMarkFromALineWithAnEarlierHit) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "KEY KEY KEY\n");
  ASSERT_TRUE(dive.Prepare("k", "a.txt", dive.tree.Root()));
  dive.driver.PrepareDive(dive.request);
  SetDiveRunning(true);
  dive.driver.RunDive(
      [&] {
        dive.driver.BeginFileEntry(2);
        dive.driver.ReadNext();
        const unsigned char* bytes = dive.driver.Block().bytes;
        dive.driver.AddHit(0, 3, bytes, 2);
        dive.driver.AddHit(4, 3, bytes + 4, 2);
        // Here the line entry stays because the mark at 0 still needs it. The hit at 8 then joins
        // that entry, which leaves marks 0 and 8 and a hit line count of 1.
        dive.driver.WithdrawLastProvisionalHit();
        dive.driver.AddHit(8, 3, bytes + 8, 2);
        return dive.driver.SettleFile(1);
      },
      1024, 1);
  dive.driver.EndDive();
  ASSERT_EQ(dive.list.Entries().Count(), 3);
  const CListEntry& line = dive.list.Entries()[2];
  ASSERT_EQ(line.marks.Count(), 2u);
  EXPECT_EQ(line.marks[0].start, 0);
  EXPECT_EQ(line.marks[1].start, 8);
  EXPECT_EQ(dive.list.Counters().hitLines, 1u);
}

TEST(OuterArchiveName, IsTheHeadOfTheChainThatNamesAFile) {
  testing_support::TempTree tree;
  tree.Write("a>b.zip", "x");
  tree.Write("x.zip", "x");
  std::string folder = tree.Root() + "/";
  // The name itself contains the separator, so cutting at the first one would give "a", which is
  // no file here. The longer head "a>b.zip" exists and is chosen.
  EXPECT_EQ(OuterArchiveName(folder, "a>b.zip>m.txt"), "a>b.zip");
  EXPECT_EQ(OuterArchiveName(folder, "x.zip>in>m.txt"), "x.zip");
  // No head of this chain exists on disk; the part before the separator is returned all the same.
  EXPECT_EQ(OuterArchiveName(folder, "gone.zip>m.txt"), "gone.zip");
  EXPECT_EQ(OuterArchiveName(folder, "plain.txt"), "plain.txt");
}

// Dives three files whose sizes and times are chosen so that the sort keys and directions can be
// told from the resulting order. By name they run a, b, c; by size 10, 20, 30 they run a, c, b; by
// time, newest first, again a, c, b.
class SortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add("b.txt", 30, 100);
    Add("a.doc", 10, 300);
    Add("c.txt", 20, 200);
    ASSERT_TRUE(dive.Prepare("", "*.*", dive.tree.Root()));
    dive.Run();
    ASSERT_EQ(dive.list.Entries().Count(), 4);
  }
  void Add(const std::string& name, size_t size, int64_t time) {
    std::string path = dive.tree.Write(name, std::string(size, 'x'));
    struct utimbuf times{};
    times.actime = times.modtime = static_cast<std::time_t>(1700000000 + time);
    ::utime(path.c_str(), &times);
  }
  // File names in rank order.
  std::string Order() {
    const CListEntryArray& entries = dive.list.Entries();
    std::vector<std::string> names(3);
    // Sort leaves each file's rank in numberB, so names are placed by that and not by array
    // position. Entry 0 is the folder and is skipped; the three files must hold the ranks 0 to 2
    // once each.
    for (int i = 1; i < 4; ++i) names[static_cast<size_t>(entries[i].numberB)] = entries[i].path.Path();
    return names[0] + " " + names[1] + " " + names[2];
  }
  DiveHarness dive;
};

TEST_F(SortTest, KeysAndDirections) {
  dive.list.Sort(1);
  EXPECT_EQ(Order(), "a.doc b.txt c.txt");
  // Sorting again by the key already in use reverses the order.
  dive.list.Sort(1);
  EXPECT_EQ(Order(), "c.txt b.txt a.doc");
  // b.txt and c.txt share an extension, and the sort before had c.txt first. They still come out
  // as b.txt, c.txt, so the previous order does not carry over.
  dive.list.Sort(2);  // a new key starts in the first order
  EXPECT_EQ(Order(), "a.doc b.txt c.txt");
  dive.list.Sort(3);
  EXPECT_EQ(Order(), "a.doc c.txt b.txt");
  dive.list.Sort(4);
  EXPECT_EQ(Order(), "a.doc c.txt b.txt");  // newest first
  dive.list.Sort(4);
  EXPECT_EQ(Order(), "b.txt c.txt a.doc");  // twice: oldest first
  EXPECT_EQ(dive.list.Entries()[0].numberB, 0);  // the one folder
  EXPECT_EQ(dive.hooks.panes[0], "1 paths - 3 files - 0 lines");
}

TEST(FindList, DetailsTheWalkLeftPendingAreReadOnDemand) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "12345");
  ASSERT_TRUE(dive.Prepare("", "*.txt", dive.tree.Root()));
  dive.Run();
  // This reference is read again after FillPendingDetails, so the details have to be filled into
  // the entry where it stands.
  const CListEntry& file = dive.list.Entries()[1];
  EXPECT_TRUE(file.path.detailsPending);
  dive.list.FillPendingDetails();
  EXPECT_FALSE(file.path.detailsPending);
  EXPECT_EQ(file.path.sizeLow, 5u);
  EXPECT_EQ(file.path.attributes, platform::kAttrArchive);
  // The file was written moments ago; the minute of tolerance covers the time the test itself
  // takes.
  EXPECT_NEAR(static_cast<double>(file.path.writeTime), static_cast<double>(platform::NowLocalSeconds()), 60);

  // A date range needs the time while walking.
  dive.request.conditions.dateFrom = 1;
  // A second run rebuilds the list, so the entry is fetched anew below instead of through the
  // earlier reference.
  dive.Run();
  EXPECT_FALSE(dive.list.Entries()[1].path.detailsPending);
  EXPECT_EQ(dive.list.Entries()[1].path.sizeLow, 5u);
}

TEST(FindList, EntryLineTextsAndResolvedFiles) {
  DiveHarness dive;
  std::string path = dive.tree.Write("a.txt", "zero\none KEY\n");
  ASSERT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
  dive.Run({{9, 3}});
  EXPECT_EQ(dive.list.EntryLineText(2), path + "(2):one KEY");
  EXPECT_EQ(dive.list.EntryLineText(1), "");  // a file entry outside a file listing
  EXPECT_EQ(dive.list.EntryLineText(0), "");
  dive.options.positionDisplay = 2;
  EXPECT_EQ(dive.list.EntryLineText(2), path + "(9):one KEY");
  CFileCondition conditions;
  EXPECT_EQ(dive.list.ResolveEntryFile(2, false, 1, conditions), path);
  EXPECT_EQ(dive.list.ResolveEntryFile(2, true, 0, conditions), "a.txt");
  EXPECT_EQ(dive.list.ResolveEntryFile(0, false, 0, conditions), dive.tree.Root() + "/");
  EXPECT_EQ(dive.list.OwningFile(2), 1);
  EXPECT_EQ(dive.list.OwningFolder(2), 0);
}

TEST(FindList, DeletedFilesLeaveTheResultWithTheirLinesAndEmptiedFolders) {
  DiveHarness dive;
  std::string a = dive.tree.Write("a.txt", "KEY\nKEY\n");
  std::string b = dive.tree.Write("sub/b.txt", "KEY\n");
  dive.tree.Write("sub/deeper/c.txt", "KEY\n");
  ASSERT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
  // Only a.txt is long enough for the hit at 4. The list starts with 3 folders, 3 files and 4 hit
  // lines.
  dive.Run({{0, 3}, {4, 3}});
  std::string root = dive.tree.Root() + "/";
  ASSERT_EQ(dive.Lines(), (std::vector<std::string>{root, "a.txt", "(1)KEY", "(2)KEY", root + "sub/", "b.txt",
                                                    "(1)KEY", root + "sub/deeper/", "c.txt", "(1)KEY"}));
  CFileCondition conditions;
  // Nothing was deleted: nothing goes.
  EXPECT_FALSE(dive.list.DropDeletedEntries(b, conditions));
  // Only entries at or below the deleted path are looked at; the last file
  // of a folder takes the folder entry along.
  ASSERT_TRUE(platform::DeleteFile(b));
  ASSERT_TRUE(platform::DeleteFile(a));
  // Both files are gone from disk, but only the path passed in is followed up, so a.txt stays
  // listed for now. Removing b.txt empties sub/, while sub/deeper/ has a folder entry of its own
  // and remains.
  EXPECT_TRUE(dive.list.DropDeletedEntries(b, conditions));
  EXPECT_EQ(dive.Lines(), (std::vector<std::string>{root, "a.txt", "(1)KEY", "(2)KEY", root + "sub/deeper/",
                                                    "c.txt", "(1)KEY"}));
  EXPECT_EQ(dive.list.Counters().folderEntries, 2u);
  EXPECT_EQ(dive.list.Counters().fileEntries, 2u);
  EXPECT_EQ(dive.list.Counters().hitLines, 3u);
  EXPECT_EQ(dive.hooks.panes[1], "  2");
  EXPECT_EQ(dive.hooks.panes[2], "   2");
  EXPECT_EQ(dive.hooks.panes[3], "    3");
  // This takes two hit lines and the root folder entry with it, so the pane falls from 3 lines to
  // 1.
  EXPECT_TRUE(dive.list.DropDeletedEntries(a, conditions));
  EXPECT_EQ(dive.Lines(), (std::vector<std::string>{root + "sub/deeper/", "c.txt", "(1)KEY"}));
  EXPECT_EQ(dive.hooks.panes[3], "    1");
  // A deleted folder takes everything below it.
  ASSERT_TRUE(platform::RemoveTree(root + "sub"));
  EXPECT_TRUE(dive.list.DropDeletedEntries(root + "sub/", conditions));
  EXPECT_EQ(dive.list.Entries().Count(), 0);
  EXPECT_EQ(dive.hooks.panes[1], "  0");
  EXPECT_EQ(dive.hooks.panes[2], "   0");
  EXPECT_EQ(dive.hooks.panes[3], "    0");
}

// Positions are line numbers, or file offsets in upper-case hex; the panes
// show counts right-aligned.
TEST(FindList, PositionsAndCountsAsShown) {
  DiveHarness dive;
  std::string path = dive.tree.Write("a.txt", std::string(41, 'x') + "\nKEY\n");
  ASSERT_TRUE(dive.Prepare("k", "*.txt", dive.tree.Root()));
  // The 41 letters and the line feed put KEY at offset 42, which is 2A in hex.
  dive.Run({{42, 3}});
  EXPECT_EQ(dive.list.EntryLineText(2), path + "(2):KEY");
  dive.options.positionDisplay = 2;
  EXPECT_EQ(dive.list.EntryLineText(2), path + "(2A):KEY");
  EXPECT_EQ(dive.hooks.panes[1], "  1");
  EXPECT_EQ(dive.hooks.panes[2], "   1");
  EXPECT_EQ(dive.hooks.panes[3], "    1");
}

TEST(FindList, CodeLabelsComeOffWhenResolving) {
  CFileCondition conditions;
  struct Case {
    const char* name;
    const char* plain;
    int kind;
  } cases[] = {
      {"a.txt <euc>", "a.txt", 6}, {"b.doc <doc>", "b.doc", 7}, {"c.html <html>", "c.html <html>", 0},
      {"d <x>", "d <x>", 0},       {"plain.txt", "plain.txt", 0},
  };
  // Only the <euc> and <doc> labels come off, together with the blank before them. Any other
  // ending in angle brackets is part of the file name, and kind 0 means that nothing was removed.
  for (const Case& c : cases) {
    CLabelledName labelled = TakeOffCodeLabel(c.name, conditions);
    EXPECT_EQ(labelled.name, c.plain) << c.name;
    EXPECT_EQ(labelled.converterKind, c.kind) << c.name;
  }
}

}  // namespace
