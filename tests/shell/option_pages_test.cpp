/*
 * Checks that the option pages carry settings both ways: Load copies a COptionRecord into plain
 * page fields, and Save checks those fields and writes them back, returning an empty string on
 * success or the message to show. The round-trip tests then send the record through a real
 * settings file and load a second page from it, so a field lost at either step shows up.
 * CEntryList, which edits a list around a current entry, is tested on its own without any record
 * or file.
 */
#include "kelpra/shell/option_pages.h"

#include <gtest/gtest.h>

#include "kelpra/common/entry_list.h"
#include "kelpra/shell/option_record.h"
#include "kelpra/shell/settings_location.h"
#include "tests/shell/settings_env.h"

namespace {

// Writes record to kelpra.ini and reads a fresh record back.
COptionRecord ThroughSettingsFile(const COptionRecord& record) {
  // The second record shares nothing with the first but the file, so a value that Save or Load
  // misses cannot come back by accident.
  platform::Profile profile = OpenSettings();
  EXPECT_TRUE(record.Save(profile));
  COptionRecord again;
  again.Load(profile);
  return again;
}

class OptionPagesTest : public ::testing::Test {
 protected:
  // Declared before record, so the folders are redirected before the record is constructed and
  // restored only after it is destroyed.
  testing_support::SettingsEnvironment env;
  COptionRecord record;
};

TEST_F(OptionPagesTest, TheDivePageRoundTripsThroughTheSettingsFile) {
  CDivePage page;
  page.Load(record, "*.gif");
  EXPECT_EQ(page.readSizeKb, record.iReadSize / 1024);
  // The page holds the size in KB and the record in bytes: 64 becomes 65536 in the record and has
  // to be 64 again after the file.
  page.readSizeKb = 64;
  page.sound = 0;
  page.toTopWin = 0;
  page.icon = 1;
  page.noErrDsp = 0;
  page.fileEntries = {"*.md", "*.txt;*.ini"};
  ASSERT_EQ(page.Save(record), "");
  CDivePage again;
  again.Load(ThroughSettingsFile(record), "*.gif");
  EXPECT_EQ(again.readSizeKb, 64);
  EXPECT_EQ(again.sound, 0);
  EXPECT_EQ(again.toTopWin, 0);
  EXPECT_EQ(again.icon, 1);
  EXPECT_EQ(again.noErrDsp, 0);
  EXPECT_EQ(again.metaHelp, page.metaHelp);
  // The HTML types are added back at every load.
  EXPECT_EQ(again.fileEntries, (std::vector<std::string>{"*.md", "*.txt;*.ini", "*.html;*.htm;*.shtml"}));
}

TEST_F(OptionPagesTest, AReadSizeOutsideOneTo500IsRefusedAndNothingIsTaken) {
  CDivePage page;
  page.Load(record, "");
  int before = record.iReadSize;
  for (int kb : {0, 501, -3}) {
    page.readSizeKb = kb;
    // The switch is flipped away from the record's value, so a Save that took some fields before
    // refusing the read size would be caught.
    page.sound = !record.fSound;
    EXPECT_EQ(page.Save(record), "1 から 500 までの整数を入力して下さい。") << kb;
    EXPECT_EQ(record.iReadSize, before);
    EXPECT_NE(record.fSound, page.sound);
  }
  // Both limits belong to the range: 1 gives 1024 bytes and 500 gives 512000.
  for (int kb : {1, 500}) {
    page.readSizeKb = kb;
    EXPECT_EQ(page.Save(record), "");
    EXPECT_EQ(record.iReadSize, kb * 1024);
  }
}

TEST_F(OptionPagesTest, TheListPageRoundTripsAndChecksItsLineLimit) {
  CListPage page;
  page.Load(record);
  page.dir = 0;
  page.file = 1;
  page.dispDoc = 0;
  page.bytePosition = true;
  page.dragServer = 0;
  page.defTagAuto = 0;
  page.deleteToTrash = 0;
  page.maxLines = 49;
  EXPECT_EQ(page.Save(record), "50 から 10000 までの整数を入力して下さい。");
  page.maxLines = 10001;
  EXPECT_FALSE(page.Save(record).empty());
  page.maxLines = 10000;
  ASSERT_EQ(page.Save(record), "");
  CListPage again;
  again.Load(ThroughSettingsFile(record));
  EXPECT_EQ(again.dir, 0);
  EXPECT_EQ(again.file, 1);
  EXPECT_EQ(again.dispDoc, 0);
  EXPECT_TRUE(again.bytePosition);
  EXPECT_EQ(again.dragServer, 0);
  EXPECT_EQ(again.defTagAuto, 0);
  EXPECT_EQ(again.deleteToTrash, 0);
  EXPECT_EQ(again.maxLines, 10000);
}

TEST_F(OptionPagesTest, TheLaunchPageRoundTripsAndKeepsFifteenPrograms) {
  CLaunchPage page;
  page.Load(record);
  page.editor = "/opt/My Editor/ed";
  page.crIsNewLine = 0;
  page.editorUtf8 = 0;
  page.exeParams.insert(page.exeParams.begin(), "ED -n\\L \\F");
  // Of app0 to app16 the first fifteen survive, so the last one is app14. The surplus is dropped
  // without a message, as Save still succeeds.
  for (int i = 0; i < 17; ++i) page.kickApps.push_back("/usr/bin/app" + std::to_string(i));
  ASSERT_EQ(page.Save(record), "");
  CLaunchPage again;
  again.Load(ThroughSettingsFile(record));
  EXPECT_EQ(again.editor, "/opt/My Editor/ed");
  EXPECT_EQ(again.crIsNewLine, 0);
  EXPECT_EQ(again.editorUtf8, 0);
  EXPECT_EQ(again.exeParams, page.exeParams);
  ASSERT_EQ(again.kickApps.size(), 15u);
  EXPECT_EQ(again.kickApps.back(), "/usr/bin/app14");
}

TEST(LaunchPage, OnlyHidemaruSuggestsCountingCr) {
  EXPECT_TRUE(CLaunchPage::SuggestsCrIsNewLine("C:/Tools/Hidemaru.exe"));
  EXPECT_FALSE(CLaunchPage::SuggestsCrIsNewLine("/usr/bin/gedit"));
}

TEST(EntryList, AddInsertChangeMoveAndRemoveKeepTheCurrentEntry) {
  CEntryList list{{"a", "b"}, 1};
  EXPECT_TRUE(list.Add("c", false));
  EXPECT_EQ(list.entries, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.current, 2);
  // With current at 1, inserting puts "x" before "b" and makes it current, whereas the append
  // above went to the end and moved current to 2. Move then swaps the entry with its neighbour and
  // current follows it.
  list.current = 1;
  EXPECT_TRUE(list.Add("x", true));
  EXPECT_EQ(list.entries, (std::vector<std::string>{"a", "x", "b", "c"}));
  EXPECT_EQ(list.current, 1);
  EXPECT_TRUE(list.Move(-1));
  EXPECT_EQ(list.entries, (std::vector<std::string>{"x", "a", "b", "c"}));
  EXPECT_EQ(list.current, 0);
  EXPECT_FALSE(list.Move(-1));
  EXPECT_TRUE(list.Change("y"));
  list.current = 3;
  EXPECT_FALSE(list.Move(1));
  // Removing the last entry, index 3, leaves current on the new last one, index 2.
  EXPECT_TRUE(list.Remove());
  EXPECT_EQ(list.entries, (std::vector<std::string>{"y", "a", "b"}));
  EXPECT_EQ(list.current, 2);
}

TEST(EntryList, LimitsAndTheKeptLastEntry) {
  // The third value limits the number of entries to one, and the last keeps the final entry from
  // being removed, so this list can neither grow nor shrink.
  CEntryList list{{"only"}, 0, 1, true};
  EXPECT_FALSE(list.CanAdd());
  EXPECT_FALSE(list.Add("more", false));
  EXPECT_FALSE(list.Remove());
  EXPECT_EQ(list.entries.size(), 1u);
  CEntryList empty;
  EXPECT_FALSE(empty.Change("x"));
  EXPECT_FALSE(empty.Remove());
  EXPECT_FALSE(empty.Move(1));
  EXPECT_TRUE(empty.Add("first", true));
  EXPECT_EQ(empty.current, 0);
}

}  // namespace
