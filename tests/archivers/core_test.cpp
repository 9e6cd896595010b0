// The shared implementation behind the six libraries: names, wildcards,
// command texts, and extraction limits that the libraries fix at 4 GiB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "archivers/archiver_api.h"
#include "archivers/command_line.h"
#include "archivers/extract.h"
#include "archivers/member_name.h"
#include "archivers/wildcard.h"
#include "tests/archivers/loaded_archiver.h"
#include "tests/support/temp_tree.h"

namespace {

using archivers::ExtractCommand;
using archivers::Kind;
using archiver_tests::Fixture;

TEST(MemberName, ValidUtf8StaysAndEverythingElseIsShiftJis) {
  struct Case {
    std::string raw;
    bool folder;
    std::string name;
  };
  // Bytes that are not valid UTF-8 are read as code page 932; backslashes become '/', and "." or
  // doubled parts drop out. The folder flag ensures one trailing '/'. A lone "./" stays, since
  // tidying it would leave no name. A leading '/' and ".." survive, so a name from here can still
  // point outside a destination.
  const Case cases[] = {
      {"dir/sub/a.txt", false, "dir/sub/a.txt"},
      {"dir\\sub\\a.txt", false, "dir/sub/a.txt"},
      {"日本語/メモ.txt", false, "日本語/メモ.txt"},
      {"\x93\xFA\x96\x7B\x8C\xEA\\\x83\x81\x83\x82.txt", false, "日本語/メモ.txt"},
      // ソ and 表 end in 0x5C; a reader that turned those bytes into '/' is undone.
      {"\x83\x5C\x83\x74\x83\x67\\\x95\x5C.txt", false, "ソフト/表.txt"},
      {"\x83/\x83\x74\x83\x67/\x95/.txt", false, "ソフト/表.txt"},
      {"dir", true, "dir/"},
      {"dir/", true, "dir/"},
      {"\xC0\xAF", false, "\xEF\xBE\x80\xEF\xBD\xAF"},  // an overlong '/' is no UTF-8: ﾀ and ｯ read as code page 932
      // A folder packed as "." (tar czf x.tgz .), and doubled or "." parts inside.
      {"./enc/u.txt", false, "enc/u.txt"},
      {"././a.txt", false, "a.txt"},
      {"dir//sub///a.txt", false, "dir/sub/a.txt"},
      {"dir/./sub/./a.txt", false, "dir/sub/a.txt"},
      {".\\dir\\a.txt", false, "dir/a.txt"},
      {"./dir", true, "dir/"},
      {"./dir/", true, "dir/"},
      {"./", true, "./"},
      {"/abs//a.txt", false, "/abs/a.txt"},
      {"../up/./a.txt", false, "../up/a.txt"},
      {".hidden/.a", false, ".hidden/.a"},
  };
  for (const Case& c : cases) EXPECT_EQ(archivers::MemberNameFromRaw(c.raw, c.folder), c.name) << c.raw;
}

TEST(MemberName, ASingleCompressedFileHoldsItsNameWithoutTheSuffix) {
  // Only the last suffix goes, whatever its case: notes.txt.gz gives notes.txt. Short tar forms
  // turn into .tar, so b.tzst gives b.tar. A name that is nothing but a suffix, .gz, is kept
  // whole.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/notes.txt.gz", "notes.txt"}, {"/a/notes.txt.bz2", "notes.txt"}, {"/a/notes.txt.Z", "notes.txt"},
      {"/a/notes.txt.z", "notes.txt"},  {"/a/notes.xz", "notes"},          {"/a/backup.tgz", "backup.tar"},
      {"/a/backup.TAZ", "backup.tar"},  {"/a/.gz", ".gz"},                 {"plain", "plain"},
      {"/a/b.txz", "b.tar"},            {"/a/b.tzst", "b.tar"},            {"/a/b.tbz2", "b.tar"},
      {"/a/b.tlz", "b.tar"},            {"/a/n.txt.zst", "n.txt"},         {"/a/n.txt.lz4", "n.txt"},
      {"/a/n.txt.lzma", "n.txt"},       {"/a/n.txt.lz", "n.txt"},          {"/a/n.txt.XZ", "n.txt"}};
  for (const auto& [path, name] : cases) EXPECT_EQ(archivers::SingleMemberName(path), name) << path;
}

TEST(Wildcard, StarsQuestionMarksAndCase) {
  struct Case {
    const char* wildcard;
    const char* name;
    bool match;
  };
  // A star also crosses '/', so *.txt finds dir/A.TXT, and letter case is ignored. A ? stands for
  // one character, not one byte: メ is three bytes in UTF-8. The pattern must cover the whole name,
  // so *.txt rejects a.txt.gz.
  const Case cases[] = {
      {"*.*", "noext", true},       {"*", "dir/a.txt", true},   {"", "a", true},
      {"*.txt", "dir/A.TXT", true}, {"*.txt", "a.txt.gz", false}, {"?.txt", "メ.txt", true},
      {"a*b*c", "aXbYc", true},     {"a*b*c", "aXbY", false},   {"*.t?t", "x.tut", true}};
  for (const Case& c : cases) EXPECT_EQ(archivers::MatchesWildcard(c.wildcard, c.name), c.match) << c.wildcard << " " << c.name;
}

TEST(CommandLine, EveryKindsTextFollowedByTheThreeQuotedWords) {
  for (int kind = 0; kind < 6; ++kind) {
    // The last word holds unescaped quotes. The parser must not end the member at the first quote
    // it meets, and the expected member keeps the inner pair.
    std::string line = archiver_tests::CommandText(kind, "/home/u/.cache/kelpra/work") +
                       " \"/a/b c.zip\" \"/w/b c.zip/stamp/\" \"dir/\"quoted\" name.txt\"";
    ExtractCommand command;
    ASSERT_TRUE(archivers::ParseCommandLine(line, command)) << line;
    EXPECT_EQ(command.archive, "/a/b c.zip");
    EXPECT_EQ(command.destination, "/w/b c.zip/stamp/");
    EXPECT_EQ(command.member, "dir/\"quoted\" name.txt");
  }
  ExtractCommand command;
  // Among the refused lines are too few quoted words, text after the third one, an unknown leading
  // word and a quote that never closes.
  for (const char* bad : {"", "e", "e \"a\" \"b\"", "e \"a\" \"b\" \"c\" trailing", "e \"a\" \"b\" \"\"",
                          "word \"a\" \"b\" \"c\"", "e \"-w/x"}) {
    EXPECT_FALSE(archivers::ParseCommandLine(bad, command)) << bad;
  }
}

// Runs ExtractMember directly, which lets a test choose the cap. The order of the fields matters:
// destination_ is made from tree_, and readers_, declared last, is destroyed first.
class Extraction : public testing::Test {
 protected:
  int Extract(Kind kind, const std::string& fixture, const std::string& member, uint64_t cap) {
    ExtractCommand command{Fixture(fixture), destination_, member};
    return archivers::ExtractMember(kind, command, cap, [] { return false; }, readers_);
  }
  bool Empty() const { return std::filesystem::is_empty(destination_); }

  testing_support::TempTree tree_;
  std::string destination_ = tree_.Folder("out") + "/";
  // Shared by the extractions of one test, so a later command can meet the reader an earlier one
  // left.
  archivers::ReaderCache readers_;
};

TEST_F(Extraction, AMemberBeyondTheCapStopsWithoutAFile) {
  // 1 MiB of zeros packed into about a kilobyte.
  EXPECT_EQ(Extract(Kind::kZip, "zeros.zip", "zeros.bin", 64 * 1024), ARCHIVER_ERROR_LIMIT);
  EXPECT_TRUE(Empty());
  // The cap is inclusive: it equals the member's 1048576 bytes here and still passes.
  EXPECT_EQ(Extract(Kind::kZip, "zeros.zip", "zeros.bin", 1 << 20), ARCHIVER_OK);
  EXPECT_EQ(std::filesystem::file_size(destination_ + "zeros.bin"), 1u << 20);
}

TEST_F(Extraction, ASizeTheHeaderDoesNotStateIsHeldToTheCap) {
  // A single compressed file declares no size: only the cap bounds it.
  EXPECT_EQ(Extract(Kind::kTar, "note.txt.gz", "note.txt", 1000), ARCHIVER_ERROR_LIMIT);
  EXPECT_TRUE(Empty());
  // The note is 1990 bytes, just what this cap allows.
  EXPECT_EQ(Extract(Kind::kTar, "note.txt.gz", "note.txt", 1990), ARCHIVER_OK);
}

// Members come in any order; a reader kept from the last command reads on
// or starts over, and a changed archive is read afresh.
TEST_F(Extraction, MembersInAnyOrderAndAChangedArchive) {
  // Asking for the first member again at the end forces at least one step backwards, whatever
  // order the archive keeps them in.
  const std::pair<const char*, size_t> order[] = {
      {"dir/sub/note.txt", 1990}, {"日本語/メモ.txt", 12}, {"hello.txt", 15}, {"dir/sub/note.txt", 1990}};
  for (const auto& [member, size] : order) {
    // Removes the note written by the first round, so that the last round has to produce the file
    // itself to pass the size check.
    std::filesystem::remove_all(destination_ + "dir");
    ASSERT_EQ(Extract(Kind::kTar, "gzip.tar.gz", member, 1 << 20), ARCHIVER_OK) << member;
    EXPECT_EQ(std::filesystem::file_size(destination_ + member), size) << member;
  }
  // A reader left at the end after a missing member starts over too.
  EXPECT_EQ(Extract(Kind::kTar, "gzip.tar.gz", "absent.txt", 1 << 20), ARCHIVER_ERROR_MEMBER);
  EXPECT_EQ(Extract(Kind::kTar, "gzip.tar.gz", "hello.txt", 1 << 20), ARCHIVER_OK);
  std::string copy = tree_.Path("copy.zip");
  std::filesystem::copy_file(Fixture("stored.zip"), copy);
  ExtractCommand command{copy, destination_, "hello.txt"};
  auto never = [] { return false; };
  ASSERT_EQ(archivers::ExtractMember(Kind::kZip, command, 1 << 20, never, readers_), ARCHIVER_OK);
  // Puts another archive under the same path. The first one has no zeros.bin, so a reader still
  // holding the old contents would not find the member.
  std::filesystem::copy_file(Fixture("zeros.zip"), copy, std::filesystem::copy_options::overwrite_existing);
  command.member = "zeros.bin";
  EXPECT_EQ(archivers::ExtractMember(Kind::kZip, command, 1 << 20, never, readers_), ARCHIVER_OK);
  EXPECT_EQ(std::filesystem::file_size(destination_ + "zeros.bin"), 1u << 20);
}

}  // namespace
