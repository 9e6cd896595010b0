// An indexed dive over file servers: three indexes served over loopback TCP
// and one reached through a pipe, each holding a part of the fixtures, give
// the entries a plain dive of the whole tree gives; a server that stops is
// named and the others still answer; no server takes a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <xapian.h>

#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/kept_record.h"
#include "kelpra/index/sources/source_dive.h"
#include "tests/cli/cli_run.h"
#include "tests/index/sources/served_index.h"

namespace {

using cli_test::Quoted;

// The parts of the tree, each indexed apart: three served over TCP, the
// last through the stand-in for ssh.
const char* const kParts[] = {"samples", "archives", "office", "notes"};

class ServedDive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new testing_support::TempTree;
    namespace fs = std::filesystem;
    std::string source = std::getenv("KELPRA_SOURCE");
    fs::create_directories(tree_->Path("area"));
    fs::copy(source + "/samples", tree_->Path("area/samples"), fs::copy_options::recursive);
    fs::copy(source + "/tests/fixtures/archives", tree_->Path("area/archives"), fs::copy_options::recursive);
    fs::copy(source + "/tests/fixtures/office", tree_->Path("area/office"), fs::copy_options::recursive);
    tree_->Write("area/notes/memo.txt", "検索の会議は月曜日\n開発の予定\n");
    tree_->Write("area/notes/deep/plan.txt", "テストと検索の計画\n");
    for (const char* part : kParts)
      ASSERT_EQ(Cli("--index --index-db " + Quoted(Database(part)) + " " + Quoted(tree_->Path("area/") + part)).status, 0)
          << part;
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      servers_.push_back(std::make_unique<sources_test::ServedIndex>(Database(kParts[i]), *tree_));
      ASSERT_TRUE(servers_.back()->Serving()) << kParts[i];
    }
  }

  static std::string Database(const std::string& part) { return tree_->Path("db/") + part; }
  static testing_support::CommandRun Cli(const std::string& arguments) { return cli_test::RunCli(arguments, false, *tree_); }
  static std::string PipeSource() { return "ssh:localhost:" + Database(kParts[3]); }
  static std::string FakeSsh() { return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/index/sources/fake_ssh.sh"; }

  std::string SourceSwitches() const {
    std::string switches;
    for (const auto& server : servers_) switches += " --index-source " + server->Source();
    return switches + " --index-source " + PipeSource();
  }

  cli_test::CliStreams OverSources(const std::string& arguments) const {
    return cli_test::RunCliApart("--indexed" + SourceSwitches() + " " + arguments, *tree_, "KELPRA_SSH=" + FakeSsh() + " ");
  }

  // Lines with the servers' host names taken off, in one order: a plain
  // dive lists folders as the file system hands them out.
  static std::vector<std::string> Entries(const std::string& out, bool fromServers) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (fromServers) {
        for (const char* host : {"127.0.0.1:", "localhost:"})
          if (line.starts_with(host)) line.erase(0, std::string_view(host).size());
      }
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  static testing_support::TempTree* tree_;
  std::vector<std::unique_ptr<sources_test::ServedIndex>> servers_;
};

testing_support::TempTree* ServedDive::tree_ = nullptr;

TEST_F(ServedDive, GivesThePlainDivesEntriesOfTheWholeTree) {
  const char* requests[] = {"-K:検索",          "-K:開発",         "-K:テスト", "-K:ｹﾝｻｸ",  "-K:kelpra",
                            "-M1 -K:'検索 && テスト'", "-M1 -K:'!検索'", "-F:'*.txt' -K:検索", "-K:xyzzyq"};
  for (const char* request : requests) {
    testing_support::CommandRun plain = Cli(std::string(request) + " " + Quoted(tree_->Path("area")));
    cli_test::CliStreams served = OverSources(request);
    EXPECT_EQ(Entries(served.out, true), Entries(plain.out, false)) << request << "\n" << served.err;
    // The damaged archives the servers could not read whole are named too.
    EXPECT_EQ(served.status, plain.status) << request << "\n" << served.err;
  }
}

TEST_F(ServedDive, ListsPathsAsTheSourceNamesThemAndLogsEachRefresh) {
  cli_test::CliStreams served = OverSources("--log -K:会議");
  EXPECT_TRUE(cli_test::Holds(served.out, "localhost:" + tree_->Path("area/notes/memo.txt") + " <utf>(1):")) << served.out;
  for (const auto& server : servers_)
    EXPECT_TRUE(cli_test::Holds(served.out, server->Source() + ": 127.0.0.1:" + tree_->Path("area/"))) << served.out;
  EXPECT_TRUE(cli_test::Holds(served.out, PipeSource() + ": localhost:" + tree_->Path("area/notes/") + " refreshed "))
      << served.out;
}

TEST_F(ServedDive, KeepsToTheNamedPartOfTheServersTrees) {
  cli_test::CliStreams served = OverSources("-K:検索 " + Quoted("localhost:" + tree_->Path("area/notes/deep")));
  EXPECT_EQ(served.out, "localhost:" + tree_->Path("area/notes/deep/plan.txt") + " <utf>(1):テストと検索の計画\n") << served.err;
  // A part that no source lists paths of is named, not passed over quietly.
  served = OverSources("-K:検索 fs9:/srv/share " + Quoted("localhost:" + tree_->Path("area/notes/deep")));
  EXPECT_EQ(served.out, "localhost:" + tree_->Path("area/notes/deep/plan.txt") + " <utf>(1):テストと検索の計画\n") << served.err;
  EXPECT_TRUE(cli_test::Holds(served.err, "fs9:/srv/share: no index source lists its paths")) << served.err;
  EXPECT_EQ(served.status, 2);
}

TEST_F(ServedDive, NamesASourceThatDoesNotAnswerAndListsTheOthers) {
  std::string silent = servers_[1]->Source();
  servers_[1]->Stop();
  cli_test::CliStreams served = OverSources("--log -K:検索");
  EXPECT_EQ(served.status, 2);
  EXPECT_TRUE(cli_test::Holds(served.err, "kelpra-cli: " + silent + ": does not answer")) << served.err;
  EXPECT_TRUE(cli_test::Holds(served.out, "\n " + silent + ": does not answer")) << served.out;
  EXPECT_TRUE(cli_test::Holds(served.out, "127.0.0.1:" + tree_->Path("area/samples/"))) << served.out;
  EXPECT_TRUE(cli_test::Holds(served.out, "localhost:" + tree_->Path("area/notes/memo.txt"))) << served.out;
}

TEST_F(ServedDive, NamesAServerThatStopsDuringTheDiveAndListsTheRest) {
  std::vector<kindex::CIndexSource> sources;
  for (const auto& server : servers_) {
    kindex::CIndexSource source;
    std::string why;
    ASSERT_TRUE(kindex::ParseIndexSource(server->Source(), source, why));
    sources.push_back(source);
  }
  kindex::CSourceDive dive({.sources = sources, .query = {}, .areas = {}});
  std::vector<std::string> said;
  // What the sources say of themselves (the damaged archives are named by path).
  auto say = [&](std::string_view name, std::string_view text, bool error) {
    if (error && name.starts_with("tcp:")) said.push_back(std::string(name) + ": " + std::string(text));
  };
  dive.Open(say);
  ASSERT_TRUE(said.empty()) << said[0];
  servers_[2]->Stop();
  std::vector<std::string> listed;
  CStoredFile file;
  while (dive.Next(file, say)) listed.push_back(file.path);
  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  EXPECT_TRUE(said[0].starts_with(servers_[2]->Source() + ": stopped answering")) << said[0];
  auto from = [&](const std::string& part) {
    return std::count_if(listed.begin(), listed.end(),
                         [&](const std::string& path) { return path.starts_with("127.0.0.1:" + tree_->Path("area/" + part)); });
  };
  EXPECT_GT(from("samples"), 0);
  EXPECT_GT(from("archives"), 0);
  EXPECT_EQ(from("office"), 0);
  EXPECT_EQ(dive.Answered(), 2);
}

TEST_F(ServedDive, TakesTheTextsWithTheAnswerAndFetchesTheDocumentsOfIndexesMadeBefore) {
  // A served source and a local one holding more than a page of the
  // answer each way it is split, not a multiple of one; one document in three
  // without its kept record, as an index made before records holds them.
  constexpr unsigned kPage = 1000;
  const int counts[] = {2 * kPage + 77, kPage - 1};
  std::vector<std::string> folders, expected;
  std::filesystem::create_directories(tree_->Path("records"));
  for (int part = 0; part < 2; ++part) {
    folders.push_back(tree_->Path("records/db" + std::to_string(part)));
    {
      kindex::CIndexWriter writer(folders.back());
      for (int n = 0; n < counts[part]; ++n) {
        std::string path = "/srv/p" + std::to_string(part) + "/f" + std::to_string(100000 + n) + ".txt";
        writer.BeginFoundFile(path, {1, 1, static_cast<uint64_t>(n + 1)});
        writer.AddText("", "text " + std::to_string(n) + "\n", {0, ""});
        writer.EndFoundFile({}, false);
        expected.push_back((part == 0 ? "127.0.0.1:" : "") + path);
      }
      writer.Commit();
    }
    Xapian::WritableDatabase older(folders.back());
    for (Xapian::docid id = 1; id <= older.get_lastdocid(); id += 3) {
      Xapian::Document document = older.get_document(id);
      // Such an index kept the text as the document's data.
      kindex::CKeptRecord record;
      ASSERT_TRUE(kindex::DecodeKeptRecord(document.get_value(kindex::kSlotKeptRecord), record));
      document.set_data(record.compressed);
      document.remove_value(kindex::kSlotKeptRecord);
      older.replace_document(id, document);
    }
    older.commit();
  }
  sources_test::ServedIndex server(folders[0], *tree_);
  ASSERT_TRUE(server.Serving());
  std::vector<kindex::CIndexSource> sources(2);
  std::string why;
  ASSERT_TRUE(kindex::ParseIndexSource(server.Source(), sources[0], why)) << why;
  ASSERT_TRUE(kindex::ParseIndexSource(folders[1], sources[1], why)) << why;
  kindex::CSourceDive dive({.sources = sources, .query = {}, .areas = {}, .answerPage = kPage});
  std::vector<std::string> said, listed;
  auto say = [&](std::string_view name, std::string_view text, bool error) {
    if (error) said.push_back(std::string(name) + ": " + std::string(text));
  };
  CStoredFile file;
  while (dive.Next(file, say)) {
    std::string text;
    ASSERT_TRUE(file.stored && file.stored->Text(text)) << file.path;
    // Each path with its own text: "/f100123.txt" holds "text 123".
    int n = std::stoi(file.path.substr(file.path.rfind("/f") + 2, 6)) - 100000;
    EXPECT_EQ(text, "text " + std::to_string(n) + "\n") << file.path;
    listed.push_back(file.path);
  }
  EXPECT_TRUE(said.empty()) << testing::PrintToString(said);
  std::sort(expected.begin(), expected.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
}

TEST_F(ServedDive, RefusesWrites) {
  EXPECT_THROW(Xapian::Remote::open_writable("127.0.0.1", servers_[0]->Port(), 5000, 5000), Xapian::Error);
  // What it serves is still there, unchanged, for reading.
  Xapian::Database served = Xapian::Remote::open("127.0.0.1", servers_[0]->Port(), 5000, 5000);
  EXPECT_EQ(served.get_doccount(), Xapian::Database(Database(kParts[0])).get_doccount());
}

}  // namespace
