// An indexed dive over archives the index holds unchanged answers from the
// members' texts and the steps it kept of their reading: the same entries,
// search log, errors and exit status as a plain dive, without opening them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Standard error without the lines that only an indexed dive says.
std::string WithoutIndexLines(const std::string& err) {
  std::istringstream lines(err);
  std::string line, kept;
  while (std::getline(lines, line))
    if (line.find("kelpra-cli: the index ") == std::string::npos) kept += line + "\n";
  return kept;
}

class IndexedArchives : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tree_.Path("area"));
    fs::copy(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives", tree_.Path("area/archives"),
             fs::copy_options::recursive);
    area_ = tree_.Path("area");
  }

  cli_test::CliStreams Dive(const std::string& arguments) {
    return cli_test::RunCliApart("--log " + arguments + " '" + area_ + "'", tree_);
  }

  // Every request, plain (or as given) and through the index.
  void ExpectSameDives(const std::vector<cli_test::CliStreams>& plain, const std::string& why) {
    for (size_t i = 0; i < std::size(kRequests); ++i) {
      cli_test::CliStreams indexed = Dive(std::string("--indexed ") + kRequests[i]);
      EXPECT_EQ(indexed.status, plain[i].status) << kRequests[i] << why;
      EXPECT_EQ(indexed.out, plain[i].out) << kRequests[i] << why;
      EXPECT_EQ(WithoutIndexLines(indexed.err), plain[i].err) << kRequests[i] << why;
      EXPECT_NE(indexed.err.find("gave the texts of"), std::string::npos) << kRequests[i] << why << indexed.err;
    }
  }

  std::vector<cli_test::CliStreams> PlainDives() {
    std::vector<cli_test::CliStreams> plain;
    for (const char* request : kRequests) plain.push_back(Dive(request));
    return plain;
  }

  // Members of every kind, damaged ones, nested ones, filtered ones; hits
  // in one member of many and in none.
  static constexpr const char* kRequests[] = {
      "-K:mark",   "-K:line",         "-K:検索",  "-K:hello", "-K:'of the'", "-F:'*.txt' -K:line",
      "-j 1 -K:line", "-j 1 -K:mark", "-K:xyzzyq", "-M1 -K:'!xyzzyq'", "-T1 -K:'検 索'", "-F:'*.zip' -K:line",
      "-F:'*.tar;*.txt' -K:mark", "-F:'*.lzh' -j 1 -K:line",
  };

  testing_support::TempTree tree_;
  std::string area_;
};

TEST_F(IndexedArchives, GiveThePlainDivesEntriesLogErrorsAndStatusWithoutBeingOpened) {
  std::vector<cli_test::CliStreams> plain = PlainDives();
  ASSERT_NE(plain[0].err.find("damaged archive"), std::string::npos) << plain[0].err;
  ASSERT_NE(plain[0].out.find(">"), std::string::npos) << plain[0].out;
  ASSERT_EQ(cli_test::RunCliApart("--index '" + area_ + "'", tree_).status, 0);
  ExpectSameDives(plain, " (right after the index was made)");

  // Every archive's bytes overwritten, its size and time kept: the index
  // holds them unchanged, so a dive that opened one would see the change.
  for (const auto& entry : fs::directory_iterator(tree_.Path("area/archives"))) {
    if (entry.path().extension() == ".sh" || entry.path().extension() == ".py") continue;
    fs::file_time_type written = fs::last_write_time(entry.path());
    std::string zeros(fs::file_size(entry.path()), '\0');
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc).write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    fs::last_write_time(entry.path(), written);
  }
  ASSERT_NE(Dive("-K:line").out, plain[1].out) << "the overwritten archives read the same";
  ExpectSameDives(plain, " (archives overwritten behind the index)");
}

TEST_F(IndexedArchives, ChangedArchivesAreReadIntoTheIndexAndGiveThePlainDivesResult) {
  ASSERT_EQ(cli_test::RunCliApart("--index '" + area_ + "'", tree_).status, 0);
  // Touched: each is read again by the refresh before the dive, which
  // says its errors only once, as the plain dive does.
  auto later = fs::file_time_type::clock::now() + std::chrono::seconds(5);
  for (const auto& entry : fs::directory_iterator(tree_.Path("area/archives"))) fs::last_write_time(entry.path(), later);
  std::vector<cli_test::CliStreams> plain = PlainDives();
  ExpectSameDives(plain, " (after every archive changed)");
}

}  // namespace
