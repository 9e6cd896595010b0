/*
 * Drives a result view over a list built by hand and compares the visible rows with the expected
 * names. The display type decides which kinds of entry get a row, and numberA of a folder or file
 * is its open flag, which hides or shows what lies below it. Calls such as Open, Close and
 * Activate take a row number, which shifts as rows are hidden, while the list is indexed by entry.
 * After SetType the rows have to be made anew, by Rebuild, by SetAllOpenFlags or by showing the
 * entries one after another.
 */
#include "kelpra/dive/result_view.h"

#include <gtest/gtest.h>

#include "kelpra/common/dive_state.h"

namespace {

// A result built by hand: "/a/" is a folder, "f.txt" a file, "-3" the hit
// line of line 3. Folders and files start open, as a dive leaves them.
class ResultViewTest : public ::testing::Test {
 protected:
  void Build(const std::vector<std::string>& shape) {
    for (const std::string& item : shape) {
      CListEntry* entry = list.Entries().Append();
      if (item[0] == '-') {
        entry->path.SetPath("");
        // For a hit line numberA is the line number, so "-3" gives 3; for the folders and files
        // below it is the open flag.
        entry->numberA = std::stoi(item.substr(1));
        entry->text = CDString(item);
      } else {
        entry->path.SetPath(item);
        entry->numberA = 1;
      }
    }
  }
  // The visible entries by name.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (int item = 0; item < view.ItemCount(); ++item) {
      // A row number counts visible entries only, so it has to go through EntryAt before it can
      // index the list. Hit lines have an empty path and are named by their text.
      const CListEntry& entry = list.Entries()[view.EntryAt(item)];
      names.push_back(entry.IsHitLine() ? std::string(entry.text.view()) : entry.path.Path());
    }
    return names;
  }
  void ShowAll(CDisplayType type) {
    view.SetType(type);
    view.Rebuild();
  }

  // The order of these three matters: the list is constructed from the options and the view from
  // the list.
  CDiveOptions options;
  CFindList list{options};
  CResultView view{list};
};

const std::vector<std::string> kTwoFolders = {"/a/", "x.txt", "-1", "-4", "y.txt", "-2", "/b/", "z.txt", "-7"};

TEST_F(ResultViewTest, EachDisplayTypeShowsItsKindsOfEntry) {
  Build(kTwoFolders);
  struct Case {
    CDisplayType type;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {CDisplayType::kTree, {"/a/", "x.txt", "-1", "-4", "y.txt", "-2", "/b/", "z.txt", "-7"}},
      {CDisplayType::kFolderGrouped, {"/a/", "-1", "-4", "-2", "/b/", "-7"}},
      {CDisplayType::kFileGrouped, {"x.txt", "-1", "-4", "y.txt", "-2", "z.txt", "-7"}},
      {CDisplayType::kList, {"-1", "-4", "-2", "-7"}},
  };
  for (const Case& c : cases) {
    ShowAll(c.type);
    EXPECT_EQ(Shown(), c.shown) << static_cast<int>(c.type);
  }
}

TEST_F(ResultViewTest, DisplayTypeFollowsTheTwoSwitches) {
  // The first switch gives folders a row, the second gives files one; hit lines have theirs in all
  // four types.
  EXPECT_EQ(DisplayTypeOf(true, true), CDisplayType::kTree);
  EXPECT_EQ(DisplayTypeOf(true, false), CDisplayType::kFolderGrouped);
  EXPECT_EQ(DisplayTypeOf(false, true), CDisplayType::kFileGrouped);
  EXPECT_EQ(DisplayTypeOf(false, false), CDisplayType::kList);
}

TEST_F(ResultViewTest, ClosingAFolderHidesItsFilesAndReopeningShowsThemClosed) {
  Build(kTwoFolders);
  ShowAll(CDisplayType::kTree);
  // Five rows go: two files and their three lines. Closing the folder closes its files too, so
  // opening it again brings back two rows, the files, and their lines stay hidden.
  EXPECT_EQ(view.Close(0), 5);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "/b/", "z.txt", "-7"}));
  EXPECT_EQ(view.Open(0), 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "x.txt", "y.txt", "/b/", "z.txt", "-7"}));
  // A rebuild agrees with what opening and closing did.
  view.Rebuild();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "x.txt", "y.txt", "/b/", "z.txt", "-7"}));
}

TEST_F(ResultViewTest, OpeningAFolderInTheFolderGroupedTypeShowsTheLinesOfAllItsFiles) {
  Build(kTwoFolders);
  ShowAll(CDisplayType::kFolderGrouped);
  // Files have no row in this type, so the three rows are the lines of x.txt and y.txt, and
  // reopening brings back the same three.
  EXPECT_EQ(view.Close(0), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "/b/", "-7"}));
  EXPECT_EQ(view.Open(0), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "-1", "-4", "-2", "/b/", "-7"}));
}

TEST_F(ResultViewTest, ActivatingWithKeys) {
  Build(kTwoFolders);
  ShowAll(CDisplayType::kTree);
  // The left arrow on a hit line does nothing; Enter on it asks for the tag jump.
  EXPECT_EQ(view.Activate(2, CActivateKey::kLeft, false, false).action, CActivation::Action::kNothing);
  EXPECT_EQ(view.Activate(2, CActivateKey::kEnter, false, false).action, CActivation::Action::kTagJump);
  // Left closes a file, left again does nothing, right opens it.
  CActivation closed = view.Activate(1, CActivateKey::kLeft, false, false);
  EXPECT_EQ(closed.action, CActivation::Action::kClosed);
  EXPECT_EQ(view.Activate(1, CActivateKey::kLeft, false, false).action, CActivation::Action::kNothing);
  CActivation opened = view.Activate(1, CActivateKey::kRight, false, false);
  EXPECT_EQ(opened.action, CActivation::Action::kOpened);
  // The count is that of the lines below x.txt, "-1" and "-4".
  EXPECT_EQ(opened.paneText, "2 lines in this file");
  // A double-click toggles a folder; Shift on a file with lines asks for the tag jump.
  EXPECT_EQ(view.Activate(0, CActivateKey::kNone, false, false).action, CActivation::Action::kClosed);
  // The double-click before closed the folder, so Space opens it again. The next check needs that:
  // with /a/ closed, row 1 would be /b/ and not x.txt.
  EXPECT_EQ(view.Activate(0, CActivateKey::kSpace, false, false).paneText, "2 files in this path");
  EXPECT_EQ(view.Activate(1, CActivateKey::kEnter, false, true).action, CActivation::Action::kTagJump);
}

TEST_F(ResultViewTest, AFileListingShowsFilesInEveryTypeAndEnterJumps) {
  Build({"/a/", "x.txt", "y.txt"});
  // Without this flag the kList type shows hit lines only, and this list, which has none, would
  // have no rows. It also lets plain Enter on a file ask for the jump, with no Shift held.
  list.SetFileListing(true);
  ShowAll(CDisplayType::kList);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"x.txt", "y.txt"}));
  EXPECT_EQ(view.Activate(0, CActivateKey::kEnter, false, false).action, CActivation::Action::kTagJump);
}

TEST_F(ResultViewTest, NothingTogglesWhileADiveRuns) {
  Build(kTwoFolders);
  ShowAll(CDisplayType::kTree);
  // This state belongs to no fixture object and outlives the test, so it must be set back. The
  // check between uses EXPECT, since a failing ASSERT would return early and leave the dive marked
  // as running for later tests.
  SetDiveRunning(true);
  EXPECT_EQ(view.Activate(0, CActivateKey::kSpace, false, false).action, CActivation::Action::kNothing);
  SetDiveRunning(false);
  EXPECT_EQ(view.ItemCount(), 9);
}

TEST_F(ResultViewTest, EntriesShownOneByOneKeepTheHidingOfClosedOnes) {
  Build(kTwoFolders);
  // Set before the entries are shown: ShowEntry reads the flag of the file above, so "-1" and "-4"
  // get no row while "-2", under the open y.txt, does.
  list.Entries()[1].numberA = 0;  // x.txt closed
  view.SetType(CDisplayType::kTree);
  for (int entry = 0; entry < list.Entries().Count(); ++entry) view.ShowEntry(entry);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "x.txt", "y.txt", "-2", "/b/", "z.txt", "-7"}));
}

TEST_F(ResultViewTest, SortedDisplayOrdersFilesByRankWithinTheirFolders) {
  Build(kTwoFolders);
  CListEntryArray& entries = list.Entries();
  // With a sort key set, numberB of folders and files is their rank; hit lines keep their order
  // and follow their file.
  entries.sortKey = 1;
  entries[0].numberB = 1;  // /a/ after /b/
  entries[6].numberB = 0;
  entries[1].numberB = 1;  // x.txt after y.txt
  entries[4].numberB = 0;
  entries[7].numberB = 0;
  // Folder /b/ has rank 0 and comes first with its file and line (6, 7, 8). Then comes /a/ (0),
  // with y.txt of rank 0 (4, 5) before x.txt of rank 1 (1, 2, 3).
  EXPECT_EQ(view.DisplayOrder(), (std::vector<int>{6, 7, 8, 0, 4, 5, 1, 2, 3}));
  view.SetType(CDisplayType::kList);
  // Without folders every file is ranked in one group.
  entries[7].numberB = 1;
  entries[1].numberB = 2;
  // The folder entries 0 and 6 come first in list order, whatever their ranks. The files follow by
  // rank across both folders: y.txt 0, z.txt 1, x.txt 2, each with its lines.
  EXPECT_EQ(view.DisplayOrder(), (std::vector<int>{0, 6, 4, 5, 7, 8, 1, 2, 3}));
}

TEST_F(ResultViewTest, SettingAllOpenFlagsRebuildsAndCounts) {
  Build(kTwoFolders);
  view.SetType(CDisplayType::kTree);
  // The first argument is the flag for folders, the second that for files. The rows are rebuilt by
  // the call itself. The numbers in the text are not taken from the entries: nine stand in the
  // list and it says 0 of each.
  EXPECT_EQ(view.SetAllOpenFlags(1, 0), "0 paths - 0 files - 0 lines");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "x.txt", "y.txt", "/b/", "z.txt"}));
  view.SetAllOpenFlags(0, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/a/", "/b/"}));
}

}  // namespace
