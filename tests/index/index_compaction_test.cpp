// Compaction puts a compact copy of the index in its place in one step: the
// dives through it print what they printed, and a compaction that cannot
// run, or one stopped before, leaves the index as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <xapian.h>

#include "kelpra/index/index_compaction.h"
#include "tests/cli/cli_run.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

class IndexCompaction : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tree_.Path("area"));
    fs::copy(std::string(std::getenv("KELPRA_SOURCE")) + "/samples", tree_.Path("area/samples"),
             fs::copy_options::recursive);
    area_ = tree_.Path("area");
    database_ = tree_.Path("db");
    ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
    // Files changed and refreshed leave room that compaction takes back.
    for (int round = 0; round < 3; ++round) {
      tree_.Write("area/notes/changing.txt", std::string(20000 + round, 'a') + "検索 " + std::to_string(round) + "\n");
      ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
    }
    indexed_ = Cli("--indexed -K:検索 '" + area_ + "'");
    ASSERT_EQ(indexed_.out, Cli("-K:検索 '" + area_ + "'").out);
  }

  cli_test::CliStreams Cli(const std::string& arguments) {
    return cli_test::RunCliApart("--index-db '" + database_ + "' " + arguments, tree_);
  }

  void ExpectTheSameDive(const std::string& why) {
    cli_test::CliStreams again = Cli("--indexed -K:検索 '" + area_ + "'");
    EXPECT_EQ(again.status, indexed_.status) << why;
    EXPECT_EQ(again.out, indexed_.out) << why;
    EXPECT_NE(again.err.find("gave the texts of"), std::string::npos) << why << again.err;
  }

  testing_support::TempTree tree_;
  std::string area_, database_;
  cli_test::CliStreams indexed_;
};

TEST_F(IndexCompaction, TheCompactIndexTakesTheOldOnesPlaceAndAnswersAsItDid) {
  cli_test::CliStreams compacted = Cli("--index-compact");
  EXPECT_EQ(compacted.status, 0) << compacted.err;
  EXPECT_NE(compacted.err.find("compacted: "), std::string::npos) << compacted.err;
  EXPECT_FALSE(fs::exists(kindex::CompactionFolder(database_)));
  struct stat info {};
  ASSERT_EQ(stat(database_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ExpectTheSameDive(" (compacted)");
  EXPECT_NE(Cli("--index-status").out.find(area_ + "/\t"), std::string::npos);
  // And it takes refreshes as before.
  tree_.Write("area/notes/new.txt", "新しい検索\n");
  ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
  EXPECT_NE(Cli("--indexed -K:検索 '" + area_ + "'").out.find("new.txt"), std::string::npos);
}

TEST_F(IndexCompaction, ACompactionThatCannotRunLeavesTheIndexAsItWas) {
  // A refresh holds the database's write lock.
  kindex::CCompaction sizes;
  std::string why;
  {
    Xapian::WritableDatabase refreshing(database_, Xapian::DB_OPEN);
    EXPECT_FALSE(kindex::CompactIndex(database_, nullptr, sizes, why));
    EXPECT_NE(why.find(database_), std::string::npos) << why;
  }
  EXPECT_FALSE(fs::exists(kindex::CompactionFolder(database_)));
  ExpectTheSameDive(" (while locked)");
  // No database there at all.
  EXPECT_FALSE(kindex::CompactIndex(tree_.Path("nothing"), nullptr, sizes, why));
  EXPECT_FALSE(fs::exists(tree_.Path("nothing")));
}

TEST_F(IndexCompaction, WhatAStoppedCompactionLeftGoesAndTheNextOneRuns) {
  // Stopped while writing the copy: the index is untouched, the copy half.
  std::string left = kindex::CompactionFolder(database_);
  fs::create_directories(left);
  std::ofstream(left + "/postlist.glass") << "half a table";
  ExpectTheSameDive(" (a stopped compaction's copy beside it)");
  std::vector<std::string> steps;
  kindex::CCompaction sizes;
  std::string why;
  ASSERT_TRUE(kindex::CompactIndex(database_, [&](const std::string& step) { steps.push_back(step); }, sizes, why))
      << why;
  EXPECT_FALSE(steps.empty());
  EXPECT_FALSE(fs::exists(left));
  EXPECT_GT(sizes.bytesAfter, 0u);
  EXPECT_LT(sizes.bytesAfter, sizes.bytesBefore);
  ExpectTheSameDive(" (compacted after a stopped compaction)");
}

}  // namespace
