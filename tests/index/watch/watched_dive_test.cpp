// An indexed dive over a tree that kelpra-cli --index --watch keeps: it
// goes by what the watch saw change instead of every file's stamp, and
// prints the plain dive's lines whether the files changed while the watch
// ran (told at once, before the watch refreshed) or while none ran.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <xapian.h>

#include "platform/file.h"
#include "tests/cli/cli_run.h"
#include "tests/index/sources/served_index.h"

namespace {

using cli_test::Holds;
using cli_test::Quoted;

constexpr const char* kWatchTold = "its watch told what changed since its last refresh";

class WatchedDive : public testing::Test {
 protected:
  void SetUp() override {
    tree_.Write("area/notes/first.txt", "最初の検索語\n");
    tree_.Write("area/notes/second.txt", "二番目の検索語\n");
    tree_.Write("area/deep/er/third.txt", "三番目の検索語\n");
  }
  std::string Database() const { return tree_.Path("db"); }
  std::string Area() const { return tree_.Path("area"); }
  cli_test::CliStreams Indexed(const std::string& keyword) const {
    return cli_test::RunCliApart("--indexed --index-db " + Quoted(Database()) + " -K:" + keyword + " " + Quoted(Area()),
                                 tree_);
  }
  std::string Plain(const std::string& keyword) const {
    return cli_test::RunCli("-K:" + keyword + " " + Quoted(Area()), false, tree_).out;
  }
  // Starts a watch that refreshes only when told by schedule; true once
  // dives are told by it (the first whole refresh ended).
  bool StartWatch(const std::vector<std::string>& schedule) {
    std::vector<std::string> words{"--index", "--watch", "--index-db", Database()};
    words.insert(words.end(), schedule.begin(), schedule.end());
    words.push_back(Area());
    if (!watch_.Start(words, tree_)) return false;
    for (int wait = 0; wait < 600 && !watch_.Ended(); ++wait) {
      if (Holds(Indexed("検索語").err, kWatchTold)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Every way the files change: written in place, come, gone, a folder
  // renamed, one made with a file in it.
  void ChangeFiles() const {
    tree_.Write("area/notes/first.txt", "最初の検索語を書き換えた\n");
    tree_.Write("area/notes/later.txt", "後から来た検索語\n");
    std::filesystem::remove(tree_.Path("area/notes/second.txt"));
    std::filesystem::rename(tree_.Path("area/deep/er"), tree_.Path("area/deep/renamed"));
    tree_.Write("area/made/now/fourth.txt", "四番目の検索語\n");
  }

  testing_support::TempTree tree_;
  sources_test::CliInBackground watch_;
};

TEST_F(WatchedDive, IsToldAtOnceWhatChangedWhileTheWatchRuns) {
  // The watch itself refreshes after an hour: every change below is found
  // by the dive through what the watch tells it.
  ASSERT_TRUE(StartWatch({"--watch-settle", "3600", "--watch-longest", "3600"})) << "the watch never told a dive";
  ChangeFiles();
  cli_test::CliStreams indexed = Indexed("検索語");
  EXPECT_EQ(indexed.out, Plain("検索語"));
  EXPECT_TRUE(Holds(indexed.out, "later.txt") && Holds(indexed.out, "renamed/third.txt") &&
              Holds(indexed.out, "fourth.txt") && Holds(indexed.out, "書き換えた") && !Holds(indexed.out, "second.txt"))
      << indexed.out;
  EXPECT_TRUE(Holds(indexed.err, kWatchTold)) << indexed.err;
  tree_.Write("area/notes/first.txt", "もう一度書き換えた検索語\n");
  EXPECT_EQ(Indexed("検索語").out, Plain("検索語")) << "a file written again after a dive refreshed it";
  EXPECT_FALSE(watch_.Ended()) << "the watch ended by itself";
}

TEST_F(WatchedDive, GoesByTheStampsForWhatChangedWhileNoWatchRan) {
  ASSERT_TRUE(StartWatch({}));
  // Ended by a signal, it leaves its socket behind, where nobody answers.
  watch_.Stop();
  ChangeFiles();
  cli_test::CliStreams indexed = Indexed("検索語");
  EXPECT_EQ(indexed.out, Plain("検索語"));
  EXPECT_TRUE(Holds(indexed.out, "fourth.txt")) << indexed.out;
  EXPECT_FALSE(Holds(indexed.err, kWatchTold)) << "no watch answers: " << indexed.err;
}

// The watch's own refresh follows its schedule: kelpra.ini's keys, which
// the switches override. Seen through the index's file count, which only
// a refresh changes (--index-status refreshes nothing).
TEST_F(WatchedDive, RefreshesByItselfAsKelpraIniAndItsSwitchesSay) {
  tree_.Write("config/kelpra/kelpra.ini", "[Index]\niWatchSettle=3600\niWatchLongest=3600\niWatchGap=0\n");
  ASSERT_TRUE(StartWatch({"--watch-settle", "0", "--watch-longest", "0"}));
  auto status = [&] { return cli_test::RunCli("--index-status --index-db " + Quoted(Database()), false, tree_).out; };
  ASSERT_TRUE(Holds(status(), "\t3 files\t")) << status();
  tree_.Write("area/notes/later.txt", "後から来た検索語\n");
  bool refreshed = false;
  for (int wait = 0; wait < 600 && !refreshed; ++wait) {
    refreshed = Holds(status(), "\t4 files\t");
    if (!refreshed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(refreshed) << status();
}

// A refresh of the watch's that cannot write the index (a dive's own
// refresh holds it) is tried again, and the watch goes on.
TEST_F(WatchedDive, GoesOnWhenARefreshCannotWriteTheIndex) {
  std::string errors = tree_.Path("watch.err");
  auto said = [&](const std::string& part) {
    std::string text;
    platform::ReadWholeFile(errors, text);
    return Holds(text, part);
  };
  auto waitFor = [&](const std::function<bool()>& done) {
    for (int wait = 0; wait < 600; ++wait) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(watch_.Start({"--index", "--watch", "--index-db", Database(), "--watch-settle", "0", "--watch-longest", "0",
                            "--watch-gap", "0", Area()},
                           tree_, errors));
  ASSERT_TRUE(waitFor([&] { return said("watching for changes"); }));
  {
    Xapian::WritableDatabase holder(Database(), Xapian::DB_OPEN);
    tree_.Write("area/notes/later.txt", "後から来た検索語\n");
    ASSERT_TRUE(waitFor([&] { return said("the refresh will be tried again in 1 s"); })) << "the watch never met the lock";
  }
  auto status = [&] { return cli_test::RunCli("--index-status --index-db " + Quoted(Database()), false, tree_).out; };
  EXPECT_TRUE(waitFor([&] { return Holds(status(), "\t4 files\t"); })) << status();
  EXPECT_FALSE(watch_.Ended()) << "the watch ended";
}

TEST(WatchSwitches, AreRefusedWithoutAWatchOrOutOfBounds) {
  struct Case {
    const char* arguments;
    const char* refusal;
  };
  const Case cases[] = {
      {"--index --watch-gap 5 /tmp", "go with --watch"},
      {"--index --watch --watch-settle x /tmp", "--watch-settle needs seconds, from 0 to 604800"},
      {"--index --watch --watch-settle 90 --watch-longest 60 /tmp", "longer than it lets a change wait"},
  };
  for (const Case& c : cases) {
    cli_test::CliRun run = cli_test::RunCli(c.arguments, true);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(Holds(run.out, c.refusal)) << c.arguments << ": " << run.out;
  }
}

}  // namespace
