/*
 * Checks how CMailDefTable reads mail definitions from an ini file and finds the one that fits a
 * path. Each test writes its own file into a temporary tree, loads it and looks at the kept
 * definitions or at the result of Match. Root paths are resolved against real folders, so those
 * folders must exist before Load is called; a definition whose root is not found is dropped.
 */
#include "voranaocx/engine/mail_def_table.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_tree.h"

namespace voranaocx {
namespace {

class MailDefTableTest : public ::testing::Test {
 protected:
  // Returns the fixture's own table, so the reference shows the new content after another Load.
  const CMailDefTable& Load(const std::string& ini) {
    table_.Load(tree_.Write("maildef.ini", ini));
    return table_;
  }
  testing_support::TempTree tree_;
  CMailDefTable table_;
};

TEST_F(MailDefTableTest, MissingFileGivesNoDefinitions) {
  table_.Load(tree_.Path("none.ini"));
  EXPECT_TRUE(table_.Definitions().empty());
  // No match is a null pointer, so callers must test it before use.
  EXPECT_EQ(table_.Match("/a/b.exe"), nullptr);
}

TEST_F(MailDefTableTest, KeysCommentsAndEscapes) {
  // Key names are read in any case and a value ends at the first tab. The doubled backslashes are
  // C++ escapes: the file holds \x41, which gives 'A', and the unknown escape \q, which gives just
  // 'q'.
  const auto& table = Load(
      "# a comment\r\n"
      "[Shuriken]\r\n"
      "TYPE=2\r\n"
      "notrans=1\r\n"
      "Ext=mbx\tignored after the tab\r\n"
      "Separater=From \\x41\\r\\n\\t\\q\\\\\r\n"
      "Header=\\x4a\\x4B\r\n"
      "[]\r\n"
      "type=1\r\n");
  ASSERT_EQ(table.Definitions().size(), 1u);  // a section without a name is not kept
  const MailDef& def = table.Definitions()[0];
  EXPECT_EQ(def.name, "Shuriken");
  EXPECT_EQ(def.type, 2);
  EXPECT_EQ(def.noTrans, 1);
  EXPECT_EQ(def.ext, "mbx");
  EXPECT_EQ(def.separater, "From A\r\n\tq\\");
  EXPECT_EQ(def.header, "JK");
}

TEST_F(MailDefTableTest, RootPathWithVariablesAndEnvironment) {
  std::string mail = tree_.Folder("home/Mail");
  ::setenv("VORANA_TEST_BASE", tree_.Root().c_str(), 1);
  // Variable names ignore case, as %base% finds Base. %Reg1% and %unknown% expand to nothing,
  // which leaves ".../Mail/", and the trailing slash is gone from the stored path.
  const auto& table = Load(
      "Base=%VORANA_TEST_BASE%/home\n"
      "Reg1=HKCU\\Software\\Mailer\\Folder\n"
      "[A]\ntype=1\nRootPath=%base%/Mail/%Reg1%%unknown%\next=*\n"
      "[B]\ntype=1\nRootPath=" + tree_.Root() + "/missing\next=*\n");
  ASSERT_EQ(table.Definitions().size(), 1u);  // B's folder does not exist
  EXPECT_EQ(table.Definitions()[0].rootPath, mail);
  ::unsetenv("VORANA_TEST_BASE");
}

TEST_F(MailDefTableTest, StarSearchFindsTheFolderBelowTheBase) {
  std::string inbox = tree_.Folder("base/user/profile.x/INBOX");
  tree_.Folder("base/aaa/empty");
  // The star spans several levels, here user/profile.x, and the last name is compared without
  // regard to case. The path kept has the spelling found on disk, INBOX.
  const auto& table = Load("[A]\ntype=1\nRootPath=" + tree_.Root() + "/base/*/inbox\n"
                           "[B]\ntype=1\nRootPath=" + tree_.Root() + "/base/*/nothere\n");
  ASSERT_EQ(table.Definitions().size(), 1u);
  EXPECT_EQ(table.Definitions()[0].rootPath, inbox);
}

TEST_F(MailDefTableTest, MatchingInTableOrder) {
  std::string root = tree_.Folder("Mail");
  // The first fitting definition wins, so order counts. For 123.eml, noext fails because there is
  // an extension, mbx because "eml" does not begin with "mb", and all takes it. Outside the root
  // all fails too, so box.txt has no match.
  const auto& table = Load(
      "[none]\ntype=1\n"                             // neither root nor ext: never matches
      "[zero]\ntype=0\next=*\n"                      // type 0 never counts
      "[noext]\ntype=3\nRootPath=" + root + "\n"     // files without an extension under root
      "[mbx]\ntype=4\next=MB\n"                      // extensions beginning with "mb"
      "[all]\ntype=5\nRootPath=" + root + "/\next=*\n");
  struct Case {
    std::string path;
    int type;  // 0: no match
  } cases[] = {
      {root + "/123", 3},
      {root + "/123.eml", 5},
      {"/elsewhere/box.mbx", 4},
      {"/elsewhere/box.MBOX", 4},
      {"/elsewhere/box.txt", 0},
      {"/elsewhere/box", 0},
  };
  for (const Case& c : cases) {
    const MailDef* def = table.Match(c.path);
    EXPECT_EQ(def ? def->type : 0, c.type) << c.path;
  }
}

TEST_F(MailDefTableTest, AtMostThirtyTwoDefinitions) {
  std::string ini;
  for (int i = 0; i < 40; ++i) ini += "[d" + std::to_string(i) + "]\ntype=1\next=x\n";
  // Definitions beyond the limit are left out without making the load fail.
  EXPECT_EQ(Load(ini).Definitions().size(), CMailDefTable::kMaxDefinitions);
}

}  // namespace
}  // namespace voranaocx
