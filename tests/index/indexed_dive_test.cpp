// kelpra-cli through the index prints what a plain dive prints, line for
// line, and stays so as files change, come and go between dives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/temp_tree.h"

namespace {

class IndexedDive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string source = std::getenv("KELPRA_SOURCE");
    namespace fs = std::filesystem;
    fs::create_directories(tree_.Path("area"));
    fs::copy(source + "/samples", tree_.Path("area/samples"), fs::copy_options::recursive);
    fs::copy(source + "/tests/fixtures/archives", tree_.Path("area/archives"), fs::copy_options::recursive);
    fs::copy(source + "/tests/fixtures/office", tree_.Path("area/office"), fs::copy_options::recursive);
    area_ = tree_.Path("area");
  }

  testing_support::CommandRun Cli(const std::string& arguments) { return cli_test::RunCli(arguments, false, tree_); }

  // The dive's arguments, plain and through the index: the same lines and
  // the same search log.
  void ExpectSameDive(const std::string& arguments) {
    testing_support::CommandRun plain = Cli("--log " + arguments + " '" + area_ + "'");
    testing_support::CommandRun indexed = Cli("--indexed --log " + arguments + " '" + area_ + "'");
    EXPECT_EQ(indexed.status, plain.status) << arguments;
    EXPECT_EQ(indexed.out, plain.out) << arguments;
  }

  testing_support::TempTree tree_;
  std::string area_;
};

TEST_F(IndexedDive, PrintsThePlainDivesLinesForEveryKindOfRequest) {
  ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
  const char* requests[] = {
      "-K:検索",      "-K:開発",       "-K:テスト",          "-K:ｹﾝｻｸ",        "-K:ＫＥＬＰＲＡ",  "-K:kelpra",
      "-K:の",        "-K:xyzzyq",     "-T1 -K:'検 索'",     "-M1 -K:'検索 || 開発'", "-M1 -K:'検索 && テスト'",
      "-M1 -K:'!検索'", "-M1 -K:'検*行'", "-M1 -K:'検索[^テ]'", "-C0 -K:検索",     "-F:'*.txt' -K:検索",
      "-S0 -K:検索",  "-j 1 -K:検索",   "-j 1 -K:ABC",        "-K:全文",
  };
  for (const char* request : requests) ExpectSameDive(request);
}

// Stderr's count of the texts the index gave instead of the files.
int TextsGiven(const std::string& err) {
  size_t at = err.find("gave the texts of ");
  return at == std::string::npos ? -1 : std::stoi(err.substr(at + 18));
}

// Every folder under root as if changed an hour ago: what changes now gives
// it another time.
void SettleFolders(const std::string& root) {
  namespace fs = std::filesystem;
  auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_directory()) fs::last_write_time(entry.path(), past);
  fs::last_write_time(root, past);
}

TEST_F(IndexedDive, FollowsFilesThatChangeComeAndGo) {
  // Folders changed just before the refresh are walked again by the next
  // dive; settled ones are not, and only their times tell of new names.
  for (bool settled : {false, true}) {
    tree_.Write("area/notes/changed.txt", "古い行\n");
    tree_.Write("area/notes/same.txt", "同じ検索語\n");
    std::string gone = tree_.Write("area/notes/gone.txt", "消える検索語\n");
    if (settled) SettleFolders(area_);
    ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
    ExpectSameDive("-K:検索語");

    tree_.Write("area/notes/changed.txt", "新しい検索語の行\n");
    std::filesystem::remove(gone);
    tree_.Write("area/notes/new/new.txt", "来た検索語\n");
    ExpectSameDive("-K:検索語");
    testing_support::CommandRun indexed = Cli("--indexed -K:検索語 '" + area_ + "'");
    EXPECT_NE(indexed.out.find("changed.txt"), std::string::npos) << settled;
    EXPECT_NE(indexed.out.find("new.txt"), std::string::npos) << settled;
    EXPECT_EQ(indexed.out.find("gone.txt"), std::string::npos) << settled;
    std::filesystem::remove_all(tree_.Path("area/notes"));
  }
}

TEST_F(IndexedDive, ReadsEveryFileAgainWhenDocumentsAreReadOtherwise) {
  // A word that only the page's text holds, not its raw lines.
  tree_.Write("area/page/p.html", "<html><body><p>全文<b>検索</b></p></body></html>\n");
  ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
  ExpectSameDive("--html -K:全文検索");
  // Refreshed to read HTML as documents: the pages' texts are read anew,
  // though the files did not change.
  ASSERT_EQ(Cli("--index --html '" + area_ + "'").status, 0);
  ExpectSameDive("--html -K:全文検索");
  testing_support::CommandRun indexed = testing_support::RunCommand(
      cli_test::CliCommand("--indexed --html -K:全文検索 '" + area_ + "'", tree_) + " 2>&1");
  EXPECT_NE(indexed.out.find("p.html"), std::string::npos) << indexed.out;
  EXPECT_GE(TextsGiven(indexed.out), 1) << indexed.out;
}

TEST_F(IndexedDive, ReadsOnlyTheFilesTheIndexCannotRuleOut) {
  ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
  testing_support::CommandRun rare =
      testing_support::RunCommand(cli_test::CliCommand("--indexed -K:xyzzyq '" + area_ + "'", tree_) + " 2>&1 >/dev/null");
  size_t at = rare.out.find("the index ruled out ");
  ASSERT_NE(at, std::string::npos) << rare.out;
  EXPECT_GT(std::stoi(rare.out.substr(at + 20)), 20) << rare.out;
}

TEST_F(IndexedDive, ReadsUnchangedCandidatesFromTheTextsItKeeps) {
  namespace fs = std::filesystem;
  std::string path = tree_.Write("area/notes/kept.txt", "残した検索語\n");
  ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
  // Other bytes of the same length at the same time: the stamp says
  // unchanged, so the dive goes by the kept text, never opening the file.
  fs::file_time_type written = fs::last_write_time(path);
  tree_.Write("area/notes/kept.txt", "別の行の中身\n");
  fs::last_write_time(path, written);
  for (const char* workers : {"-j 1", "-j 4"}) {
    testing_support::CommandRun indexed = testing_support::RunCommand(
        cli_test::CliCommand(std::string("--indexed ") + workers + " -K:検索語 '" + area_ + "'", tree_) + " 2>&1");
    EXPECT_NE(indexed.out.find("kept.txt <utf>(1):残した検索語"), std::string::npos) << workers << indexed.out;
    EXPECT_GE(TextsGiven(indexed.out), 1) << workers << indexed.out;
  }
}

TEST_F(IndexedDive, ListsTheIndexedTrees) {
  ASSERT_EQ(Cli("--index '" + area_ + "'").status, 0);
  testing_support::CommandRun status = Cli("--index-status");
  EXPECT_EQ(status.status, 0);
  EXPECT_NE(status.out.find(area_ + "/\t"), std::string::npos) << status.out;
}

TEST_F(IndexedDive, DivesWithoutTheIndexOutsideItsTrees) {
  testing_support::CommandRun indexed = Cli("--indexed -K:検索 '" + area_ + "'");
  testing_support::CommandRun plain = Cli("-K:検索 '" + area_ + "'");
  EXPECT_EQ(indexed.out, plain.out);
  EXPECT_EQ(indexed.status, plain.status);
}

}  // namespace
