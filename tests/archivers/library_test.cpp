// The six archive libraries as the search program sees them: loaded by
// name, listing and extracting members of archives made by real archivers
// (and by the fixture script where none exists here).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/archivers/loaded_archiver.h"
#include "tests/support/temp_tree.h"

namespace {

using archiver_tests::Fixture;
using archiver_tests::kKinds;
using archiver_tests::LoadedArchiver;
namespace fs = std::filesystem;

// The values index both kKinds and libraries_, so their order must stay that of kKinds; loops over
// the kinds run from 0 to 5.
enum { kLha, kZip, kArj, kTar, kCab, kRar };

const std::string kHello = "hello, archive\n";
const std::string kMemo = "\x8C\x9F\x8D\xF5\x83\x65\x83\x58\x83\x67\r\n";  // 検索テスト in Shift_JIS

// Rebuilds the text of note.txt as the fixtures hold it: 100 lines of 18 bytes plus the digits of
// each number, 10 of one digit and 90 of two, make 1990 bytes.
std::string Note() {
  std::string note;
  for (int i = 0; i < 100; ++i) note += "line " + std::to_string(i) + " of the note\n";
  return note;
}

std::string ReadAll(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, text);
  return text;
}

// Every path below root, relative, sorted: what a test compares before and after.
std::vector<std::string> TreeOf(const std::string& root) {
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    paths.push_back(fs::relative(it->path(), root).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The libraries are loaded once and shared by the tests of the suite, while tree_ is new for each
// test. Anything set on a library, such as a message pump, therefore lasts into the next test
// unless it is taken back.
class Archivers : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const auto& kind : kKinds) libraries_.emplace_back(std::make_unique<LoadedArchiver>(kind));
  }
  static void TearDownTestSuite() { libraries_.clear(); }

  static const LoadedArchiver& Library(int kind) { return *libraries_[kind]; }

  struct Listing {
    std::vector<ArchiverMemberRecord> records;
    int end = 0;  // the result that ended the listing
  };

  // Walks an archive the way a caller does: open, findFirst, then findNext until something other
  // than ARCHIVER_OK comes back, and close. That last result is kept in end, so a test can tell a
  // complete listing from one that stopped early.
  static Listing List(int kind, const std::string& archive) {
    const LoadedArchiver& lib = Library(kind);
    Listing listing;
    void* handle = lib.openArchive(nullptr, archive.c_str(), ARCHIVER_OPEN_MODE);
    if (!handle) {
      listing.end = -2;
      return listing;
    }
    ArchiverMemberRecord record;
    int rc = lib.findFirst(handle, "*.*", &record);
    while (rc == ARCHIVER_OK) {
      listing.records.push_back(record);
      rc = lib.findNext(handle, &record);
    }
    listing.end = rc;
    lib.closeArchive(handle);
    return listing;
  }

  // Sorts by bytes and keeps duplicates, so a member listed twice fails the comparison. Expected
  // lists must be in the same order: "./" before letters, Japanese names after them.
  static std::vector<std::string> SortedNames(const Listing& listing) {
    std::vector<std::string> names;
    for (const auto& record : listing.records) names.emplace_back(record.fileName);
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempTree tree_;
  static std::vector<std::unique_ptr<LoadedArchiver>> libraries_;
};

std::vector<std::unique_ptr<LoadedArchiver>> Archivers::libraries_;

TEST_F(Archivers, EachLibraryExportsItsPrefixedFunctionsWithAVersionAboveTheMinimum) {
  const char* suffixes[] = {"GetVersion", "SetBackGroundMode", "SetCursorMode", "", "CheckArchive", "OpenArchive",
                            "CloseArchive", "FindFirst", "FindNext", "SetOwnerWindow", "ClearOwnerWindow",
                            "GetRunning", "SetMessagePump", "OpenStream", "OpenStreamFrom", "NextStreamMember",
                            "ReadStreamMember", "CloseStream"};
  for (const auto& lib : libraries_) {
    SCOPED_TRACE(lib->Kind().library);
    ASSERT_TRUE(lib->Loaded());
    for (const char* suffix : suffixes) EXPECT_NE(lib->Symbol(suffix), nullptr) << suffix;
    EXPECT_GE(lib->getVersion(), lib->Kind().minimumVersion);
    EXPECT_EQ(lib->getRunning(), 0);
  }
  // Only the interface leaves a library: nothing of the shared implementation.
  EXPECT_EQ(Library(kZip).Symbol("Extract"), nullptr);
  EXPECT_EQ(Library(kTar).Symbol("UnZipOpenArchive"), nullptr);
}

struct ListCase {
  int kind;
  const char* fixture;
  std::vector<std::string> names;  // sorted
};

const std::vector<std::string> kTreeNames = {"dir/",    "dir/sub/",       "dir/sub/note.txt",
                                             "hello.txt", "日本語/", "日本語/メモ.txt"};
const std::vector<std::string> kDotNames = {"./", "dir/", "dir/sub/", "dir/sub/note.txt",
                                            "hello.txt", "日本語/", "日本語/メモ.txt"};
// The ARJ fixtures list no folder entries; words.txt is the larger text used to compare the
// methods.
const std::vector<std::string> kArjNames = {"dir/sub/note.txt", "hello.txt", "words.txt", "日本語/メモ.txt"};

// Serves two tests: each row is listed by its own library and offered to all six, so a new row
// also checks that the other five refuse the fixture.
const ListCase kListCases[] = {
    {kZip, "deflate.zip", kTreeNames},
    {kZip, "stored.zip", kTreeNames},
    {kZip, "sjis.zip", kTreeNames},
    {kTar, "plain.tar", kTreeNames},
    {kTar, "gzip.tar.gz", kTreeNames},
    {kTar, "gzip.tgz", kTreeNames},
    {kTar, "bzip2.tar.bz2", kTreeNames},
    {kTar, "xz.tar.xz", kTreeNames},
    {kTar, "compress.tar.Z", kTreeNames},
    {kTar, "note.txt.gz", {"note.txt"}},
    {kTar, "note.txt.bz2", {"note.txt"}},
    {kTar, "note.txt.Z", {"note.txt"}},
    {kTar, "zstd.tar.zst", kTreeNames},
    {kTar, "lz4.tar.lz4", kTreeNames},
    {kTar, "lzma.tar.lzma", kTreeNames},
    {kTar, "lzip.tar.lz", kTreeNames},
    {kTar, "note.txt.xz", {"note.txt"}},
    {kTar, "note.txt.zst", {"note.txt"}},
    {kTar, "note.txt.lz4", {"note.txt"}},
    {kTar, "note.txt.lzma", {"note.txt"}},
    {kTar, "note.txt.lz", {"note.txt"}},
    // Packed as "." : the names are tidied, the folder itself stays "./".
    {kTar, "dot.tgz", kDotNames},
    {kZip, "dot.zip", kDotNames},
    {kLha, "lh0.lzh", {"dir/sub/note.txt", "hello.txt", "ソフト/表.txt", "日本語/メモ.txt"}},
    {kLha, "lh5.lzh", {"dir/sub/note.txt", "hello.txt"}},
    {kArj, "method0.arj", kArjNames},
    {kArj, "method1.arj", kArjNames},
    {kArj, "method2.arj", kArjNames},
    {kArj, "method3.arj", kArjNames},
    {kArj, "method4.arj", kArjNames},
    {kCab, "plain.cab", {"dir/sub/note.txt", "hello.txt"}},
    {kCab, "mszip.cab", {"dir/sub/note.txt", "hello.txt"}},
    {kRar, "stored4.rar", {"dir/", "dir/sub/note.txt", "hello.txt", "ソフト/表.txt", "日本語/メモ.txt"}},
    {kRar, "stored5.rar", {"dir/", "dir/sub/note.txt", "hello.txt", "日本語/メモ.txt"}},
};

TEST_F(Archivers, ListsEveryMemberWithUtf8NamesAndSlashes) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.fixture);
    Listing listing = List(c.kind, Fixture(c.fixture));
    EXPECT_EQ(SortedNames(listing), c.names);
    EXPECT_EQ(listing.end, ARCHIVER_END);
  }
}

TEST_F(Archivers, EachLibraryTakesOnlyItsOwnKindOfArchive) {
  for (const ListCase& c : kListCases) {
    for (int kind = 0; kind < 6; ++kind) {
      SCOPED_TRACE(std::string(c.fixture) + " by " + kKinds[kind].library);
      // Both sides are booleans: checkArchive must answer nonzero exactly when the library's
      // number is the fixture's kind. For plain.tar only kTar, number 3, may say yes.
      EXPECT_EQ(Library(kind).checkArchive(Fixture(c.fixture).c_str(), 0) != 0, kind == c.kind);
    }
  }
  // A text file is nobody's archive, not even a single compressed member.
  std::string text = tree_.Write("plain.txt", "just text\n");
  for (int kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(Library(kind).checkArchive(text.c_str(), 0), 0);
    EXPECT_EQ(Library(kind).openArchive(nullptr, text.c_str(), ARCHIVER_OPEN_MODE), nullptr);
  }
  EXPECT_EQ(Library(kZip).checkArchive(tree_.Path("missing.zip").c_str(), 0), 0);
}

TEST_F(Archivers, RecordsCarrySizeDateAndAttributeLetters) {
  Listing listing = List(kZip, Fixture("deflate.zip"));
  std::map<std::string, ArchiverMemberRecord> byName;
  for (const auto& record : listing.records) byName[record.fileName] = record;
  // at() throws when the name is missing, which fails the test instead of comparing an empty
  // record.
  const ArchiverMemberRecord& note = byName.at("dir/sub/note.txt");
  EXPECT_EQ(note.originalSize, Note().size());
  // 2021-03-04 09:15:30 in DOS form: a ZIP stamp is local time, read and given back as such.
  EXPECT_EQ(note.date, ((2021 - 1980) << 9) | (3 << 5) | 4);
  // Hours start at bit 11 and minutes at bit 5, with seconds halved: 18432 + 480 + 15 = 18927. An
  // odd second cannot be kept.
  EXPECT_EQ(note.time, (9 << 11) | (15 << 5) | (30 / 2));
  EXPECT_STREQ(note.attribute, "A");
  EXPECT_STREQ(byName.at("dir/").attribute, "D");
  EXPECT_EQ(byName.at("dir/").originalSize, 0u);

  Listing arj = List(kArj, Fixture("method1.arj"));
  auto words = std::find_if(arj.records.begin(), arj.records.end(),
                            [](const auto& r) { return std::string(r.fileName) == "words.txt"; });
  ASSERT_NE(words, arj.records.end());
  EXPECT_GT(words->originalSize, 30000u);
  EXPECT_GT(words->compressedSize, 0u);
  EXPECT_LT(words->compressedSize, words->originalSize);
  EXPECT_NE(words->crc, 0u);
}

TEST_F(Archivers, WildcardSelectsMembersAndASecondFindFirstStartsOver) {
  const LoadedArchiver& zip = Library(kZip);
  void* handle = zip.openArchive(nullptr, Fixture("deflate.zip").c_str(), ARCHIVER_OPEN_MODE);
  ASSERT_NE(handle, nullptr);
  ArchiverMemberRecord record;
  // The upper-case pattern must find lower-case names and look below folders; the folder entries
  // themselves end in '/' and do not match.
  ASSERT_EQ(zip.findFirst(handle, "*.TXT", &record), ARCHIVER_OK);
  std::vector<std::string> names{record.fileName};
  while (zip.findNext(handle, &record) == ARCHIVER_OK) names.emplace_back(record.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"hello.txt", "dir/sub/note.txt", "日本語/メモ.txt"}));
  // The handle has just been read to its end, so this only succeeds if findFirst goes back to the
  // start, where hello.txt is.
  ASSERT_EQ(zip.findFirst(handle, "*", &record), ARCHIVER_OK);
  EXPECT_STREQ(record.fileName, "hello.txt");
  EXPECT_EQ(zip.closeArchive(handle), ARCHIVER_OK);
  EXPECT_NE(zip.closeArchive(handle), ARCHIVER_OK);  // a stale handle is refused
}

struct ExtractCase {
  int kind;
  const char* fixture;
  const char* member;
  const char* written;  // below the destination
  std::string content;
};

// ZIP and TAR recreate the member's folders below the destination; the
// others write the file itself into the destination.
const ExtractCase kExtractCases[] = {
    {kZip, "deflate.zip", "dir/sub/note.txt", "dir/sub/note.txt", Note()},
    {kZip, "stored.zip", "hello.txt", "hello.txt", kHello},
    {kZip, "sjis.zip", "日本語/メモ.txt", "日本語/メモ.txt", kMemo},
    {kTar, "plain.tar", "日本語/メモ.txt", "日本語/メモ.txt", kMemo},
    {kTar, "gzip.tar.gz", "dir/sub/note.txt", "dir/sub/note.txt", Note()},
    {kTar, "bzip2.tar.bz2", "hello.txt", "hello.txt", kHello},
    {kTar, "xz.tar.xz", "dir/sub/note.txt", "dir/sub/note.txt", Note()},
    {kTar, "compress.tar.Z", "dir/sub/note.txt", "dir/sub/note.txt", Note()},
    {kTar, "note.txt.gz", "note.txt", "note.txt", Note()},
    {kTar, "note.txt.bz2", "note.txt", "note.txt", Note()},
    {kTar, "note.txt.Z", "note.txt", "note.txt", Note()},
    {kTar, "zstd.tar.zst", "dir/sub/note.txt", "dir/sub/note.txt", Note()},
    {kTar, "lz4.tar.lz4", "日本語/メモ.txt", "日本語/メモ.txt", kMemo},
    {kTar, "lzma.tar.lzma", "hello.txt", "hello.txt", kHello},
    {kTar, "lzip.tar.lz", "hello.txt", "hello.txt", kHello},
    {kTar, "note.txt.zst", "note.txt", "note.txt", Note()},
    {kTar, "note.txt.lz4", "note.txt", "note.txt", Note()},
    {kTar, "note.txt.lzma", "note.txt", "note.txt", Note()},
    {kTar, "dot.tgz", "dir/sub/note.txt", "dir/sub/note.txt", Note()},
    {kZip, "dot.zip", "日本語/メモ.txt", "日本語/メモ.txt", kMemo},
    {kLha, "lh0.lzh", "日本語/メモ.txt", "メモ.txt", kMemo},
    {kLha, "lh0.lzh", "ソフト/表.txt", "表.txt", kMemo},
    {kLha, "lh5.lzh", "dir/sub/note.txt", "note.txt", Note()},
    {kArj, "method0.arj", "dir/sub/note.txt", "note.txt", Note()},
    {kArj, "method1.arj", "日本語/メモ.txt", "メモ.txt", kMemo},
    {kArj, "method2.arj", "dir/sub/note.txt", "note.txt", Note()},
    {kArj, "method3.arj", "dir/sub/note.txt", "note.txt", Note()},
    {kArj, "method4.arj", "dir/sub/note.txt", "note.txt", Note()},
    {kCab, "plain.cab", "dir/sub/note.txt", "note.txt", Note()},
    {kCab, "mszip.cab", "dir/sub/note.txt", "note.txt", Note()},
    {kRar, "stored4.rar", "ソフト/表.txt", "表.txt", kMemo},
    {kRar, "stored5.rar", "dir/sub/note.txt", "note.txt", Note()},
};

TEST_F(Archivers, ExtractsTheNamedMemberWhereTheKindPutsIt) {
  int n = 0;
  for (const ExtractCase& c : kExtractCases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.member);
    // A folder of its own for each case, so TreeOf sees what this one extraction left and nothing
    // from an earlier one.
    std::string destination = tree_.Folder("out" + std::to_string(n++)) + "/";
    EXPECT_EQ(Library(c.kind).Extract(Fixture(c.fixture), destination, c.member), ARCHIVER_OK);
    EXPECT_EQ(ReadAll(destination + c.written), c.content);
    // Nothing else is left there: no temporary file, no stray folder.
    std::vector<std::string> expected;
    fs::path written(c.written);
    // Collects the file and its parent folders: dir/sub/note.txt gives itself, dir/sub and dir,
    // then the empty parent ends the loop. The path must be relative, because the parent of "/" is
    // "/" again and the loop would not end.
    for (fs::path part = written; !part.empty(); part = part.parent_path()) expected.push_back(part.string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(destination), expected);
  }
}

TEST_F(Archivers, EveryArjMethodGivesTheSameBytes) {
  std::string stored;
  for (int method = 0; method <= 4; ++method) {
    std::string destination = tree_.Folder("m" + std::to_string(method)) + "/";
    std::string archive = Fixture("method" + std::to_string(method) + ".arj");
    ASSERT_EQ(Library(kArj).Extract(archive, destination, "words.txt"), ARCHIVER_OK) << method;
    std::string words = ReadAll(destination + "words.txt");
    // The first round supplies the reference, so its own comparison cannot fail; the size check
    // after the loop makes sure the reference is not empty.
    if (method == 0) stored = words;
    EXPECT_EQ(words, stored) << method;
  }
  EXPECT_GT(stored.size(), 30000u);
}

TEST_F(Archivers, FoldersMissingMembersAndBadCommandsAreRefused) {
  std::string destination = tree_.Folder("out") + "/";
  // The archive lists dir/ as a member, yet a folder has no contents to write and is refused with
  // the same code as an absent name.
  EXPECT_EQ(Library(kZip).Extract(Fixture("deflate.zip"), destination, "dir/"), ARCHIVER_ERROR_MEMBER);
  EXPECT_EQ(Library(kZip).Extract(Fixture("deflate.zip"), destination, "absent.txt"), ARCHIVER_ERROR_MEMBER);
  // A tar given to the ZIP library is an archive error, not a missing member, although the tar
  // does hold hello.txt.
  EXPECT_EQ(Library(kZip).Extract(Fixture("plain.tar"), destination, "hello.txt"), ARCHIVER_ERROR_ARCHIVE);
  EXPECT_EQ(Library(kRar).Extract(Fixture("stored4.rar"), destination, "dir/"), ARCHIVER_ERROR_MEMBER);
  char output[520];
  // Among the lines are one without quoted words, one with only two, one whose last quote never
  // closes and one with an unknown first word.
  for (const char* line : {"", "-x -o -s", "-x \"a.zip\" \"out/\"", "-x \"a.zip\" \"out/\" \"m", "bogus \"a\" \"b\" \"c\""}) {
    EXPECT_EQ(Library(kZip).command(nullptr, line, output, sizeof output), ARCHIVER_ERROR_COMMAND) << line;
  }
  EXPECT_EQ(Library(kZip).command(nullptr, nullptr, output, sizeof output), ARCHIVER_ERROR_COMMAND);
  EXPECT_EQ(TreeOf(destination), std::vector<std::string>{});
}

// Hostile members: climbing names, absolute names, links, devices. Each
// listed member is asked for as the search program would; nothing may
// appear outside the destination and no link may be created.
TEST_F(Archivers, HostileMembersStayInsideTheDestination) {
  // The map pairs the listed names with the code their extraction must give. Comparing it whole
  // also checks that the listing shows these names and no others. Regular files under climbing or
  // absolute names succeed, because they are written inside the destination; links, the fifo and
  // the device are refused.
  struct HostileCase {
    int kind;
    const char* fixture;
    std::map<std::string, int> results;
  };
  const HostileCase cases[] = {
      {kZip, "hostile.zip",
       {{"../evil.txt", ARCHIVER_OK}, {"dir/../../up.txt", ARCHIVER_OK}, {"/tmp/absolute.txt", ARCHIVER_OK},
        {"link", ARCHIVER_ERROR_MEMBER}, {"link/through.txt", ARCHIVER_OK}, {"safe.txt", ARCHIVER_OK}}},
      {kTar, "hostile.tar",
       {{"../evil.txt", ARCHIVER_OK}, {"/abs.txt", ARCHIVER_OK}, {"ln", ARCHIVER_ERROR_MEMBER},
        {"ln/through.txt", ARCHIVER_OK}, {"hard", ARCHIVER_ERROR_MEMBER}, {"fifo", ARCHIVER_ERROR_MEMBER},
        {"device", ARCHIVER_ERROR_MEMBER}, {"safe.txt", ARCHIVER_OK}}},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    testing_support::TempTree root;
    // Two levels below the root, so that a file climbing out with ../ lands in work, still under
    // the root, and shows up in the check below.
    std::string work = root.Folder("work/deep") + "/";
    root.Write("outside.txt", "untouched\n");
    Listing listing = List(c.kind, Fixture(c.fixture));
    std::map<std::string, int> results;
    for (const auto& record : listing.records)
      results[record.fileName] = Library(c.kind).Extract(Fixture(c.fixture), work, record.fileName);
    EXPECT_EQ(results, c.results);
    std::vector<std::string> outside = TreeOf(root.Root());
    // Drops what lies inside the destination. The trailing '/' in the prefix keeps work/deep
    // itself in the list, where it is expected.
    outside.erase(std::remove_if(outside.begin(), outside.end(),
                                 [](const std::string& p) { return p.rfind("work/deep/", 0) == 0; }),
                  outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"outside.txt", "work", "work/deep"}));
    // The iterator does not follow folder links by default, so a link would appear as an entry of
    // its own and be caught here.
    for (auto it = fs::recursive_directory_iterator(work); it != fs::recursive_directory_iterator(); ++it)
      EXPECT_FALSE(it->is_symlink()) << it->path();
    EXPECT_EQ(ReadAll(work + "evil.txt"), "climbed out\n");
    EXPECT_EQ(ReadAll(work + "safe.txt"), "safe\n");
  }
}

TEST_F(Archivers, ALinkAlreadyInTheDestinationIsNeverFollowed) {
  testing_support::TempTree root;
  std::string outside = root.Folder("outside");
  std::string work = root.Folder("work") + "/";
  // Plants two links under names the archive uses: dir leads to a folder outside, hello.txt to a
  // file outside that does not exist yet. Writing through either would create something in
  // outside, which must stay empty.
  ASSERT_EQ(::symlink(outside.c_str(), (work + "dir").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/hello.txt").c_str(), (work + "hello.txt").c_str()), 0);
  // A link standing where a parent folder belongs makes the extraction fail, unlike one standing
  // where the file itself goes.
  EXPECT_EQ(Library(kZip).Extract(Fixture("deflate.zip"), work, "dir/sub/note.txt"), ARCHIVER_ERROR_WRITE);
  // A link in the file's own place is replaced, not written through.
  EXPECT_EQ(Library(kZip).Extract(Fixture("deflate.zip"), work, "hello.txt"), ARCHIVER_OK);
  EXPECT_EQ(TreeOf(outside), std::vector<std::string>{});
  EXPECT_FALSE(fs::is_symlink(work + "hello.txt"));
  EXPECT_EQ(ReadAll(work + "hello.txt"), kHello);
}

TEST_F(Archivers, DamagedArchivesListAndWriteWhatCanBeRead) {
  struct DamagedCase {
    int kind;
    const char* fixture;
    // A lower bound, since how far a reader gets depends on where the cut falls; with 0 the
    // archive may list nothing at all.
    size_t leastListed;
  };
  for (const DamagedCase& c : {DamagedCase{kZip, "truncated.zip", 1}, DamagedCase{kTar, "truncated.tar", 2},
                               DamagedCase{kTar, "truncated.tar.gz", 0},
                               DamagedCase{kArj, "truncated.arj", 3}}) {
    SCOPED_TRACE(c.fixture);
    Listing listing = List(c.kind, Fixture(c.fixture));
    EXPECT_GE(listing.records.size(), c.leastListed);
    EXPECT_NE(listing.end, ARCHIVER_OK);
    std::string destination = tree_.Folder(std::string("damaged-") + c.fixture) + "/";
    for (const auto& record : listing.records) {
      int rc = Library(c.kind).Extract(Fixture(c.fixture), destination, record.fileName);
      // Damaged data leaves the bytes read before it; other failures nothing.
      if (rc != ARCHIVER_OK && rc != ARCHIVER_ERROR_ARCHIVE) {
        EXPECT_FALSE(fs::exists(destination + record.fileName)) << record.fileName;
      }
    }
    // A name with .extracting would be a temporary file left behind; none may remain, whether the
    // extraction succeeded, failed or kept a part.
    for (const auto& path : TreeOf(destination)) EXPECT_EQ(path.find(".extracting"), std::string::npos) << path;
  }
  // The last member's data changed under a good header: its CRC says no.
  Listing badCrc = List(kArj, Fixture("badcrc.arj"));
  ASSERT_FALSE(badCrc.records.empty());
  std::string last = badCrc.records.back().fileName;
  std::string destination = tree_.Folder("badcrc") + "/";
  EXPECT_EQ(Library(kArj).Extract(Fixture("badcrc.arj"), destination, last), ARCHIVER_ERROR_ARCHIVE);
  // The reader gives none of a member whose check fails: nothing is written.
  EXPECT_EQ(TreeOf(destination), std::vector<std::string>{});
}

// A compressed file cut short: the member is written up to the cut, and
// the result still says the archive is damaged.
TEST_F(Archivers, ACompressedFileCutShortGivesItsBytesUpToTheCut) {
  // The 300000 lines come to 3488890 bytes, large enough that the first 400000 bytes of the gzip
  // form end inside the data and yet hold more than half of the text.
  std::string whole;
  for (int i = 0; i < 300000; ++i) whole += "line " + std::to_string(i) + "\n";
  std::string text = tree_.Write("cut/text.txt", whole);
  // The status of a shell pipeline is that of its last command, so the assertion covers head; gzip
  // being stopped by the closed pipe does not fail it.
  ASSERT_EQ(std::system(("gzip -n -c '" + text + "' | head -c 400000 > '" + text + ".gz'").c_str()), 0);
  std::string destination = tree_.Folder("cut-out") + "/";
  EXPECT_EQ(Library(kTar).Extract(text + ".gz", destination, "text.txt"), ARCHIVER_ERROR_ARCHIVE);
  std::string part = ReadAll(destination + "text.txt");
  EXPECT_GT(part.size(), whole.size() / 2);
  EXPECT_LT(part.size(), whole.size());
  EXPECT_EQ(whole.compare(0, part.size(), part), 0);
}

TEST_F(Archivers, AMemberLargerThanItsHeaderSaysStopsWithoutAFile) {
  std::string destination = tree_.Folder("out") + "/";
  int rc = Library(kZip).Extract(Fixture("lying.zip"), destination, "lying.txt");
  // Either code will do: the test fixes only that the extraction stops and, in the next check,
  // that no partial file stays, unlike with a compressed file cut short.
  EXPECT_TRUE(rc == ARCHIVER_ERROR_LIMIT || rc == ARCHIVER_ERROR_ARCHIVE) << rc;
  EXPECT_EQ(TreeOf(destination), std::vector<std::string>{});
}

// Kept outside the test because the pump is a plain function; its context argument carries the
// library.
int pumpCalls = 0;
int runningSeen = 0;
// A nonzero answer asks the library to stop: the first call returns 0 and the second 1. The
// library must therefore call the pump at least twice during one extraction of 1990 bytes.
int CancelOnSecondCall(void* context) {
  runningSeen = static_cast<const LoadedArchiver*>(context)->getRunning();
  return ++pumpCalls >= 2;
}

TEST_F(Archivers, TheMessagePumpCanAbandonAnExtraction) {
  const LoadedArchiver& tar = Library(kTar);
  std::string destination = tree_.Folder("out") + "/";
  tar.setMessagePump(CancelOnSecondCall, const_cast<LoadedArchiver*>(&tar));
  // Starts the count again, or a repeated run in the same process would cancel at the first call.
  pumpCalls = 0;
  int rc = tar.Extract(Fixture("gzip.tar.gz"), destination, "dir/sub/note.txt");
  // Taken back before the checks: the library is shared, and a pump left in place would cancel the
  // extraction at the end of this test and those of later tests.
  tar.setMessagePump(nullptr, nullptr);
  EXPECT_EQ(rc, ARCHIVER_ERROR_CANCEL);
  EXPECT_EQ(runningSeen, 1);
  EXPECT_EQ(tar.getRunning(), 0);
  // The folders dir and dir/sub must be gone too, not just the unfinished file.
  EXPECT_EQ(TreeOf(destination), std::vector<std::string>{});
  // Without the pump the same command goes through.
  EXPECT_EQ(tar.Extract(Fixture("gzip.tar.gz"), destination, "dir/sub/note.txt"), ARCHIVER_OK);
}

}  // namespace
