// kelpra-cli --index --watch keeps a server's index fresh: a file written
// while it watches is found through the index soon after, without another
// --index.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/cli/cli_run.h"
#include "tests/index/sources/served_index.h"

namespace {

using cli_test::Quoted;

// The tree serves three ends: its area folder is watched, its db folder takes the index, and the
// tree itself is the private home of each run.
TEST(WatchedIndex, TakesInFilesWrittenWhileItWatches) {
  testing_support::TempTree tree;
  tree.Write("area/notes/first.txt", "最初の検索語\n");
  std::string database = tree.Path("db");
  auto found = [&](const std::string& keyword) {
    return cli_test::RunCli("--indexed --index-source " + Quoted(database) + " -K:" + keyword, false, tree).out;
  };
  // Declared after the tree, so it is destroyed first: the watcher is stopped before the folders
  // it works in go, also when an assertion leaves the test early.
  sources_test::CliInBackground watcher;
  ASSERT_TRUE(watcher.Start({"--index", "--watch", "--index-db", database, tree.Path("area")}, tree));
  // Each try is a new run of the program; the sleeps alone add up to 150 × 100 ms = 15 seconds
  // before it gives up.
  auto waitFor = [&](const std::string& keyword, const std::string& part) {
    for (int wait = 0; wait < 150; ++wait) {
      if (cli_test::Holds(found(keyword), part)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(waitFor("最初", "first.txt")) << "the first refresh never ended";
  // Written after the first refresh is seen in the index: a file already there could be taken in
  // by that refresh and would prove nothing of the watching. Its folder is new too, so the watch
  // has to follow folders made while it runs.
  tree.Write("area/notes/deeper/later.txt", "後から来た語\n");
  EXPECT_TRUE(waitFor("後から", tree.Path("area/notes/deeper/later.txt"))) << found("後から");
  EXPECT_FALSE(watcher.Ended()) << "the watch ended by itself";
}

TEST(WatchedIndex, GoesOnlyWithIndex) {
  cli_test::CliRun run = cli_test::RunCli("--watch -K:x /tmp", true);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(cli_test::Holds(run.out, "--watch goes with --index")) << run.out;
}

}  // namespace
