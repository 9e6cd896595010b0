// A file listed from a server's index opened where its share is not
// mounted: the copy of the text the server stored, in the editor's form,
// read-only, in a folder of its own; and the reason when there is none.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "kelpra/index/index_database.h"
#include "kelpra/index/sources/stored_copy.h"
#include "platform/file.h"
#include "tests/index/sources/served_index.h"

namespace {

// 検索 in Shift_JIS and in UTF-8.
const std::string kSjis = "\x8c\x9f\x8d\xf5";
const std::string kUtf8 = "検索";

class StoredCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new testing_support::TempTree;
    kindex::CIndexWriter writer(tree_->Path("db"));
    writer.BeginFoundFile("/srv/share/own.txt", {10, 1, 1});
    writer.AddText("", "line 1\r\n" + kSjis + "\r\n", {0, ""});
    writer.BeginFoundFile("/srv/share/euc.txt", {10, 1, 2});
    writer.AddText("", "a\r" + kSjis + "\n", {6, "euc"});
    writer.BeginFoundFile("/srv/share/a.doc", {10, 1, 3});
    writer.AddText("", kSjis + "\n", {7, "doc"});
    writer.BeginFoundFile("/srv/share/a.zip", {10, 1, 4});
    writer.AddText("a.zip>in/m.txt", "member " + kSjis + "\n", {0, ""});
    // A hostile server's chain, which must not lead out of the copy's folder.
    writer.AddText("a.zip>../../../escaped", "x\n", {0, ""});
    writer.BeginFoundFile("/srv/share/long.txt", {10, 1, 5});
    writer.AddText("", "kept no text", {0, ""});
    writer.MarkAlwaysRead("/srv/share/long.txt");
    writer.Commit();
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }

  kindex::CStoredCopy Copy(const std::string& listed, std::vector<std::string> sources, bool utf8 = true) const {
    kindex::CStoredCopyRequest request{.listed = listed, .folder = work_.Path("run")};
    request.form.utf8 = utf8;
    request.sources = std::move(sources);
    return kindex::WriteStoredCopy(request);
  }

  static testing_support::TempTree* tree_;
  testing_support::TempTree work_;
};

testing_support::TempTree* StoredCopy::tree_ = nullptr;

TEST_F(StoredCopy, OpensEachKindOfStoredTextInTheEditorsFormReadOnly) {
  std::filesystem::create_directories(work_.Path("run"));
  sources_test::ServedIndex server(tree_->Path("db"), *tree_);
  ASSERT_TRUE(server.Serving());
  struct Case {
    std::string listed;
    bool utf8;
    std::string name;  // of the copy
    std::string text;
  };
  const Case cases[] = {
      // The file's own bytes stay as they are, as the file would open.
      {"127.0.0.1:/srv/share/own.txt", true, "own.txt", "line 1\r\n" + kSjis + "\r\n"},
      // A converted text is Shift_JIS: UTF-8 with LF ends for an editor
      // that takes it, as the dive counted lines (a lone CR ends one).
      {"127.0.0.1:/srv/share/euc.txt", true, "euc.txt.txt", "a\n" + kUtf8 + "\n"},
      {"127.0.0.1:/srv/share/euc.txt", false, "euc.txt", "a\r" + kSjis + "\n"},
      {"127.0.0.1:/srv/share/a.doc", true, "a.doc.txt", kUtf8 + "\n"},
      {"127.0.0.1:/srv/share/a.zip>in/m.txt", true, "m.txt", "member " + kSjis + "\n"},
      {"127.0.0.1:/srv/share/a.zip>../../../escaped", true, "escaped", "x\n"},
  };
  // A source of the same host that does not answer is passed over.
  std::string silent = "tcp:127.0.0.1:" + std::to_string(sources_test::FreeLoopbackPort());
  for (const Case& c : cases) {
    kindex::CStoredCopy copy = Copy(c.listed, {silent, server.Source()}, c.utf8);
    ASSERT_FALSE(copy.path.empty()) << c.listed << ": " << copy.note;
    EXPECT_EQ(copy.source, server.Source()) << c.listed;
    // Each copy in a folder of its own in the run's folder.
    std::filesystem::path path(copy.path);
    EXPECT_EQ(path.filename(), c.name) << c.listed;
    EXPECT_EQ(path.parent_path().parent_path(), work_.Path("run")) << c.listed;
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(copy.path, text)) << copy.path;
    EXPECT_EQ(text, c.text) << c.listed;
    struct stat status {};
    ASSERT_EQ(::stat(copy.path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0400u) << c.listed;
    EXPECT_NE(copy.note.find(c.listed), std::string::npos) << copy.note;
    EXPECT_NE(copy.note.find("Opened a read-only copy"), std::string::npos) << copy.note;
  }
  // The same file again gets a copy of its own: the first may be open.
  EXPECT_NE(Copy(cases[0].listed, {server.Source()}).path, Copy(cases[0].listed, {server.Source()}).path);
}

TEST_F(StoredCopy, SaysWhyWhenNoSourceGivesTheText) {
  std::filesystem::create_directories(work_.Path("run"));
  sources_test::ServedIndex server(tree_->Path("db"), *tree_);
  ASSERT_TRUE(server.Serving());
  unsigned silentPort = sources_test::FreeLoopbackPort();
  std::string silent = "tcp:127.0.0.1:" + std::to_string(silentPort);
  struct Case {
    std::string listed;
    std::vector<std::string> sources;
    std::string why;
  };
  const Case cases[] = {
      {"127.0.0.1:/srv/share/gone.txt", {server.Source()}, "no index source of 127.0.0.1 holds it"},
      {"127.0.0.1:/srv/share/long.txt", {server.Source()}, server.Source() + " keeps no text of it"},
      {"fs9:/srv/share/own.txt", {server.Source()}, "no index source of fs9 is listed"},
      {"127.0.0.1:/srv/share/own.txt", {silent}, silent + " does not answer"},
      {"/srv/share/own.txt", {server.Source()}, "not a path a server's index lists"},
  };
  for (const Case& c : cases) {
    kindex::CStoredCopy copy = Copy(c.listed, c.sources);
    EXPECT_TRUE(copy.path.empty()) << c.listed;
    EXPECT_NE(copy.note.find(c.why), std::string::npos) << c.listed << ": " << copy.note;
    EXPECT_TRUE(copy.note.starts_with(c.listed)) << copy.note;
  }
  EXPECT_TRUE(std::filesystem::is_empty(work_.Path("run")));
}

TEST(StoredCopyPath, TellsAServersPathFromOneOfThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"fs1:/srv/share/a.txt", true}, {"::1:/srv/a.txt", true}, {"me@fs1:/a", true},
      {"/home/me/a.txt", false},      {"/home/me/x:/a", false}, {":/a", false},
      {"fs1:relative", false},        {"", false},
  };
  for (auto [path, server] : cases) EXPECT_EQ(IsServerPath(path), server) << path;
}

}  // namespace
