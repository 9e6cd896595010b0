/*
 * Checks reading and writing of sections and keys in an INI file, along with the holds that delay
 * its file access. Fixture tests begin with a path in an empty temporary folder, so the first
 * successful write creates the file. Holds are not tied to one Profile object: while one lives,
 * objects on the same path see each other's writes. Some tests therefore read or write the file
 * directly, to tell what is on disk from what a Profile reports.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "tests/support/temp_tree.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  // Has to be declared before profile, whose initializer asks it for the path.
  testing_support::TempTree tree;
  platform::Profile profile{tree.Path("kelpra.ini")};
};

TEST_F(ProfileTest, MissingFileAndKeysGiveDefaults) {
  EXPECT_FALSE(profile.Exists());
  EXPECT_EQ(profile.GetInt("FindOption", "iMaxLines", 5000), 5000);
  EXPECT_EQ(profile.GetString("FindOption", "Editor", "vi"), "vi");
  EXPECT_TRUE(profile.GetList("FindOption", "KickApps").empty());
}

TEST_F(ProfileTest, WritesAndReadsBackIgnoringCase) {
  ASSERT_TRUE(profile.WriteInt("FindOption", "iMaxLines", 300));
  ASSERT_TRUE(profile.WriteString("General", "Name", "漢字 text"));
  EXPECT_EQ(profile.GetInt("findoption", "IMAXLINES", 0), 300);
  EXPECT_EQ(profile.GetString("GENERAL", "name"), "漢字 text");
  ASSERT_TRUE(profile.WriteInt("FindOption", "iMaxLines", 400));
  EXPECT_EQ(profile.GetInt("FindOption", "iMaxLines", 0), 400);
  // The second write, like the first, went to the same key, so the key is listed once.
  EXPECT_EQ(profile.Keys("FindOption"), std::vector<std::string>{"iMaxLines"});
}

TEST_F(ProfileTest, NonNumericIntegerIsZeroAndLongValuesAreCut) {
  profile.WriteString("S", "n", "abc");
  // The default of 7 is for a missing key; this one exists but holds no number.
  EXPECT_EQ(profile.GetInt("S", "n", 7), 0);
  profile.WriteString("S", "long", std::string(2000, 'x'));
  EXPECT_EQ(profile.GetString("S", "long").size(), platform::Profile::kMaxValue);
}

TEST_F(ProfileTest, LineBreaksCannotInjectKeys) {
  profile.WriteString("S", "a", "one\r\nb=two");
  // The value ends at the first line break, so the rest never becomes a line "b=two" of its own.
  EXPECT_EQ(profile.GetString("S", "a"), "one");
  EXPECT_EQ(profile.GetString("S", "b", "none"), "none");
}

TEST_F(ProfileTest, ShortenedListEndsAtTheEmptyKey) {
  profile.WriteList("FindOption", "KickApps", {"a", "b", "c"});
  // Items are stored under numbered keys with an empty one behind the last. Three items fill
  // KickApps0 to KickApps2; writing two puts "c" in KickApps1 and empties KickApps2, where reading
  // stops.
  profile.WriteList("FindOption", "KickApps", {"a", "c"});
  // The key exists with an empty value, so the default is not returned.
  EXPECT_EQ(profile.GetString("FindOption", "KickApps2", "missing"), "");
  EXPECT_EQ(profile.GetList("FindOption", "KickApps"), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ProfileTest, DeleteSectionKeepsOthers) {
  profile.WriteInt("A", "x", 1);
  profile.WriteInt("B", "y", 2);
  // Section names ignore case here too: "a" removes "A".
  profile.DeleteSection("a");
  EXPECT_EQ(profile.GetInt("A", "x", -1), -1);
  EXPECT_EQ(profile.GetInt("B", "y", -1), 2);
}

TEST_F(ProfileTest, ReadsHandWrittenFileWithCrLfAndComments) {
  platform::WriteWholeFile(profile.Path(), "; comment\r\n[FindOption]\r\n  iReadSize = 500 \r\n\r\n[Other]\r\nk=v\r\n");
  // Spaces before the key, around the equals sign and behind the value are dropped, as is the CR.
  EXPECT_EQ(profile.GetInt("FindOption", "iReadSize", 0), 500);
  EXPECT_EQ(profile.GetString("Other", "k"), "v");
}

// A hold reads the file once: what another program writes behind it shows
// when the last hold has gone, while writes through any Profile show at once.
TEST_F(ProfileTest, AHoldReadsTheFileOnceAndKeepsItsOwnWrites) {
  ASSERT_TRUE(profile.WriteInt("S", "a", 1));
  platform::Profile other(tree.Path("kelpra.ini"));
  {
    platform::ProfileReadHold outer;
    // This first read loads the file; the direct write below then stays unseen.
    EXPECT_EQ(profile.GetInt("S", "a", 0), 1);
    ASSERT_TRUE(platform::WriteWholeFile(tree.Path("kelpra.ini"), "[S]\na=2\nb=3\n"));
    {
      platform::ProfileReadHold inner;
      // Another object on the same path is served from the held text as well, so it sees 1 and not
      // 2.
      EXPECT_EQ(other.GetInt("S", "a", 0), 1);
    }
    // The end of the inner hold released nothing: b, present only in the direct write, is still
    // unknown.
    EXPECT_EQ(profile.GetInt("S", "b", 0), 0);
    ASSERT_TRUE(other.WriteInt("S", "c", 4));
    EXPECT_EQ(profile.GetInt("S", "c", 0), 4);
    EXPECT_EQ(profile.Keys("S"), (std::vector<std::string>{"a", "c"}));
    ASSERT_TRUE(other.DeleteSection("S"));
    EXPECT_TRUE(profile.GetList("S", "c").empty());
    EXPECT_EQ(profile.GetInt("S", "a", 0), 0);
    ASSERT_TRUE(profile.WriteInt("S", "a", 5));
  }
  EXPECT_EQ(profile.GetInt("S", "a", 0), 5);
  ASSERT_TRUE(platform::WriteWholeFile(tree.Path("kelpra.ini"), "[S]\na=6\n"));
  EXPECT_EQ(profile.GetInt("S", "a", 0), 6);
}

// Under a write hold the first write reaches the file at once (a file that
// cannot be written shows there), later ones when the hold flushes or ends;
// reads see them all the while.
TEST_F(ProfileTest, AWriteHoldWritesTheFileAtTheFirstKeyAndOnceMoreAtItsEnd) {
  // Goes around Profile on purpose, since its getters would also show writes that have not reached
  // the file.
  auto onDisk = [this] {
    std::string text;
    platform::ReadWholeFile(tree.Path("kelpra.ini"), text);
    return text;
  };
  {
    platform::ProfileWriteHold hold;
    ASSERT_TRUE(profile.WriteInt("S", "a", 1));
    EXPECT_EQ(onDisk(), "[S]\na=1\n");
    ASSERT_TRUE(profile.WriteInt("S", "b", 2));
    ASSERT_TRUE(profile.WriteList("L", "x", {"p", "q"}));
    // Neither b nor the list is on disk yet, though the reads below already return them.
    EXPECT_EQ(onDisk(), "[S]\na=1\n");
    EXPECT_EQ(profile.GetInt("S", "b", 0), 2);
    EXPECT_EQ(profile.GetList("L", "x"), (std::vector<std::string>{"p", "q"}));
    EXPECT_TRUE(hold.Flush());
    // The list brings a third key, the empty x2 that marks its end.
    EXPECT_EQ(onDisk(), "[S]\na=1\nb=2\n[L]\nx0=p\nx1=q\nx2=\n");
    ASSERT_TRUE(profile.DeleteSection("L"));
  }
  // The deletion was made after the flush, so it is the end of the hold that carried it to the
  // file.
  EXPECT_EQ(onDisk(), "[S]\na=1\nb=2\n");
  ASSERT_TRUE(profile.WriteInt("S", "a", 3));
  EXPECT_EQ(onDisk(), "[S]\na=3\nb=2\n") << "without a hold every write goes to the file";
}

TEST_F(ProfileTest, UnderAWriteHoldAFileThatCannotBeWrittenFailsAtTheFirstKey) {
  platform::Profile unwritable(tree.Path("missing-folder/kelpra.ini"));
  platform::ProfileWriteHold hold;
  EXPECT_FALSE(unwritable.WriteInt("S", "a", 1));
  // The failure is not reported just once: a later key is refused too rather than accepted and
  // lost.
  EXPECT_FALSE(unwritable.WriteInt("S", "b", 2));
  // Refused writes leave nothing waiting, so the flush has nothing to fail on.
  EXPECT_TRUE(hold.Flush());
}

TEST(ProfilePath, SetFileJoinsFolderNameAndExtension) {
  platform::Profile p;
  // A slash is put in only where the folder lacks one, and the extension may be left out when the
  // name has its own. An empty folder leaves the bare name; with an empty name as well there is no
  // path to form, and the call fails.
  EXPECT_TRUE(p.SetFile("kelpra", "/home/u/.config/kelpra", "ini"));
  EXPECT_EQ(p.Path(), "/home/u/.config/kelpra/kelpra.ini");
  EXPECT_TRUE(p.SetFile("METASTR.INI", "/x/"));
  EXPECT_EQ(p.Path(), "/x/METASTR.INI");
  EXPECT_TRUE(p.SetFile("a.ini", ""));
  EXPECT_EQ(p.Path(), "a.ini");
  EXPECT_FALSE(p.SetFile("", ""));
}

}  // namespace
