// Members read in memory through the stream export: the same names and
// bytes as the listing and the command give, from a file, from a callback,
// and from the member of an outer archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archivers/member_stream_api.h"
#include "platform/file.h"
#include "tests/archivers/loaded_archiver.h"
#include "tests/support/temp_tree.h"

namespace {

using archiver_tests::Fixture;
using archiver_tests::kKinds;
using archiver_tests::LoadedArchiver;

// Runs the stream exports of the archive libraries over fixture archives and compares the members
// they yield from a path, from a callback over memory and from a member of another stream. A test
// takes the function pointers for a kind, opens a stream and usually hands it to ReadMembers,
// which alternates next and read until next stops returning ARCHIVER_OK and gathers a map of names
// to bytes. The libraries are loaded once for the suite and shared, while a stream is closed by
// the test that opened it. The enumerators count from 0 in the order of kKinds because they index
// the loaded libraries.
enum { kLha, kZip, kArj, kTar, kCab, kRar };

// Holds plain copies of the export addresses, so the library they came from has to stay loaded
// while they are used. The lookups are not checked here; the first test asserts all five for all
// six kinds.
struct StreamFunctions {
  explicit StreamFunctions(const LoadedArchiver& lib)
      : open(reinterpret_cast<ArchiverOpenStreamFn>(lib.Symbol("OpenStream"))),
        openFrom(reinterpret_cast<ArchiverOpenStreamFromFn>(lib.Symbol("OpenStreamFrom"))),
        next(reinterpret_cast<ArchiverNextStreamMemberFn>(lib.Symbol("NextStreamMember"))),
        read(reinterpret_cast<ArchiverReadStreamMemberFn>(lib.Symbol("ReadStreamMember"))),
        close(reinterpret_cast<ArchiverCloseStreamFn>(lib.Symbol("CloseStream"))) {}
  ArchiverOpenStreamFn open;
  ArchiverOpenStreamFromFn openFrom;
  ArchiverNextStreamMemberFn next;
  ArchiverReadStreamMemberFn read;
  ArchiverCloseStreamFn close;
};

// Bytes in memory handed out in small uneven pieces, as a pipe would.
struct MemorySource {
  std::string bytes;
  size_t at = 0;
  static long Read(void* self, void* buffer, size_t size) {
    auto* source = static_cast<MemorySource*>(self);
    // The piece is the smallest of the room offered, the bytes left and 777. With 2000 bytes and a
    // large enough buffer the calls return 777, 777, 446 and then 0, which marks the end.
    size_t n = std::min({size, source->bytes.size() - source->at, size_t{777}});
    std::copy_n(source->bytes.data() + source->at, n, static_cast<char*>(buffer));
    source->at += n;
    return static_cast<long>(n);
  }
};

// The member of an outer stream, as the source of an inner one.
struct MemberSource {
  // Both pointers are borrowed: the functions and the outer stream have to outlive the inner
  // stream, and the outer one has to stay on the same member while the inner one reads.
  const StreamFunctions* functions;
  ArchiverStream* outer;
  static long Read(void* self, void* buffer, size_t size) {
    auto* source = static_cast<MemberSource*>(self);
    // The result is passed on unchanged, so the end of the outer member, or a failure in it,
    // reaches the inner stream as its own source's.
    return source->functions->read(source->outer, buffer, size);
  }
};

// Member name -> bytes of files; folders by name with no bytes; "!damaged" when a read failed.
using Contents = std::map<std::string, std::string>;

// Leaves the stream at its end but open. The code that stopped the listing goes to end when the
// caller asks for it, which tells a complete listing from one cut off by damage.
Contents ReadMembers(const StreamFunctions& f, ArchiverStream* stream, int* end = nullptr) {
  Contents contents;
  ArchiverStreamMember member;
  int rc;
  while ((rc = f.next(stream, &member)) == ARCHIVER_OK) {
    // The entry is made before the type is checked, so a folder appears in the map too, with empty
    // bytes. Pieces are appended to it, so names within one fixture need to be distinct.
    std::string& bytes = contents[member.record.fileName];
    if (member.type != ARCHIVER_MEMBER_FILE) continue;
    char block[1000];
    long n;
    while ((n = f.read(stream, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(n));
    // The loop stops on 0 at the end of the member or on a negative failure. After a failure the
    // marker replaces whatever was already decoded, and the listing still goes on to next.
    if (n < 0) bytes = "!damaged";
    // The sizes have to agree only where the archive declares one and the read succeeded; a failed
    // read has already lost its real length to the marker.
    EXPECT_TRUE(!member.sizeDeclared || member.size == bytes.size() || n < 0) << member.record.fileName;
  }
  if (end) *end = rc;
  return contents;
}

std::string FileBytes(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

class ArchiveStreams : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Filled in table order, so the index of a library is its kind.
    for (const auto& kind : kKinds) libraries_.emplace_back(std::make_unique<LoadedArchiver>(kind));
  }
  static void TearDownTestSuite() { libraries_.clear(); }
  // The kind is used as an index without a range check, so it has to be 0 to 5.
  static StreamFunctions Functions(int kind) { return StreamFunctions(*libraries_[static_cast<size_t>(kind)]); }

  static std::vector<std::unique_ptr<LoadedArchiver>> libraries_;
};
std::vector<std::unique_ptr<LoadedArchiver>> ArchiveStreams::libraries_;

struct StreamCase {
  int kind;
  const char* fixture;
};
// Each of the six kinds appears at least once, with the tar library also given compressed input.
const StreamCase kCases[] = {{kZip, "deflate.zip"},   {kZip, "sjis.zip"},      {kTar, "plain.tar"},
                             {kTar, "gzip.tar.gz"},   {kTar, "xz.tar.xz"},     {kTar, "compress.tar.Z"},
                             {kTar, "note.txt.gz"},   {kLha, "lh5.lzh"},       {kArj, "method4.arj"},
                             {kArj, "method0.arj"},   {kCab, "mszip.cab"},     {kRar, "stored5.rar"}};

TEST_F(ArchiveStreams, AFileAndItsBytesFromACallbackGiveTheSameMembers) {
  for (const StreamCase& c : kCases) {
    SCOPED_TRACE(c.fixture);
    StreamFunctions f = Functions(c.kind);
    ASSERT_TRUE(f.open && f.openFrom && f.next && f.read && f.close);
    ArchiverStream* stream = f.open(Fixture(c.fixture).c_str());
    ASSERT_NE(stream, nullptr);
    int end = 0;
    Contents fromFile = ReadMembers(f, stream, &end);
    f.close(stream);
    // These checks come before the comparison below, which would also hold between two empty or
    // two equally damaged results.
    EXPECT_EQ(end, ARCHIVER_END);
    EXPECT_FALSE(fromFile.empty());
    for (const auto& [name, bytes] : fromFile) EXPECT_NE(bytes, "!damaged") << name;

    // The stream reads through this object's address, so it has to live until the close, and a
    // fresh one is needed per stream because its position only moves forward.
    MemorySource source{FileBytes(Fixture(c.fixture))};
    stream = f.openFrom(&MemorySource::Read, &source, c.fixture);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadMembers(f, stream), fromFile);
    f.close(stream);
  }
}

TEST_F(ArchiveStreams, AMembersBytesAreTheOnesTheCommandExtracts) {
  StreamFunctions f = Functions(kZip);
  ArchiverStream* stream = f.open(Fixture("deflate.zip").c_str());
  ASSERT_NE(stream, nullptr);
  Contents contents = ReadMembers(f, stream);
  f.close(stream);
  EXPECT_EQ(contents["hello.txt"], "hello, archive\n");
  // The name is written as ordinary text but the content as raw bytes with its CR LF: a member's
  // bytes come out without conversion.
  EXPECT_EQ(contents["日本語/メモ.txt"], "\x8C\x9F\x8D\xF5\x83\x65\x83\x58\x83\x67\r\n");
  EXPECT_EQ(contents["dir/"], "");
  testing_support::TempTree tree;
  std::string destination = tree.Folder("out") + "/";
  // Extracts the same member through the command and the disk. The file is then looked for under
  // the destination with its folders dir/sub kept.
  ASSERT_EQ(libraries_[kZip]->Extract(Fixture("deflate.zip"), destination, "dir/sub/note.txt"), ARCHIVER_OK);
  EXPECT_EQ(contents["dir/sub/note.txt"], FileBytes(destination + "dir/sub/note.txt"));
  EXPECT_TRUE(contents["dir/sub/note.txt"].starts_with("line 0 of the note\n"));
}

// A nested archive is opened from its outer member's bytes, read as they
// are decoded; skipping to the next outer member needs nothing read.
TEST_F(ArchiveStreams, ANestedArchiveOpensFromItsOuterMembersStream) {
  StreamFunctions tar = Functions(kTar), zip = Functions(kZip);
  ArchiverStream* outer = tar.open(Fixture("nested.tar").c_str());
  ASSERT_NE(outer, nullptr);
  ArchiverStreamMember member;
  ASSERT_EQ(tar.next(outer, &member), ARCHIVER_OK);
  EXPECT_STREQ(member.record.fileName, "sjis.zip");
  MemberSource source{&tar, outer};
  // Has to follow the next call that selects the outer member, since the inner stream pulls its
  // bytes from whichever member is current.
  ArchiverStream* inner = zip.openFrom(&MemberSource::Read, &source, "sjis.zip");
  ASSERT_NE(inner, nullptr);
  ArchiverStream* direct = zip.open(Fixture("sjis.zip").c_str());
  // The two arguments may be evaluated in either order, which is harmless because each call
  // advances its own stream.
  EXPECT_EQ(ReadMembers(zip, inner), ReadMembers(zip, direct));
  // The inner stream goes first, before the outer one moves on or closes, because its source still
  // points at the outer stream.
  zip.close(inner);
  zip.close(direct);
  EXPECT_EQ(tar.next(outer, &member), ARCHIVER_END);
  tar.close(outer);
}

// Bytes that are no archive of the kind open no stream, whatever their
// name says; damage shows as a failed read or an ended listing.
TEST_F(ArchiveStreams, NoArchiveOpensNothingAndDamageIsTold) {
  for (int kind = 0; kind < 6; ++kind) {
    StreamFunctions f = Functions(kind);
    MemorySource text{"just some text, named like an archive\n"};
    EXPECT_EQ(f.openFrom(&MemorySource::Read, &text, "notreally.zip"), nullptr) << kind;
    MemorySource empty{""};
    EXPECT_EQ(f.openFrom(&MemorySource::Read, &empty, "empty.tgz"), nullptr) << kind;
    EXPECT_EQ(f.open("/nonexistent/a.zip"), nullptr) << kind;
    EXPECT_EQ(f.openFrom(nullptr, nullptr, "x"), nullptr) << kind;
  }
  StreamFunctions zip = Functions(kZip);
  ArchiverStream* stream = zip.open(Fixture("truncated.zip").c_str());
  // Either outcome of the open is accepted here; once a stream exists, the damage has to show.
  if (stream) {
    int end = 0;
    Contents contents = ReadMembers(zip, stream, &end);
    // Damage counts as told if the listing ends in an error or if at least one member carries the
    // marker.
    bool told = end == ARCHIVER_ERROR_ARCHIVE;
    for (const auto& [name, bytes] : contents) told = told || bytes == "!damaged";
    EXPECT_TRUE(told);
    zip.close(stream);
  }
  StreamFunctions arj = Functions(kArj);
  MemorySource truncated{FileBytes(Fixture("badcrc.arj"))};
  stream = arj.openFrom(&MemorySource::Read, &truncated, "badcrc.arj");
  ASSERT_NE(stream, nullptr);
  Contents contents = ReadMembers(arj, stream);
  // The listing itself may be sound here, so the proof is a failed read of at least one member.
  EXPECT_TRUE(std::any_of(contents.begin(), contents.end(), [](const auto& m) { return m.second == "!damaged"; }));
  arj.close(stream);
  // A source that fails: nothing opens.
  EXPECT_EQ(zip.openFrom([](void*, void*, size_t) -> long { return -1; }, nullptr, "a.zip"), nullptr);
}

// Where damage ends a listing, the record says why in libarchive's words.
TEST_F(ArchiveStreams, DamageThatEndsAListingGivesItsReason) {
  struct Case {
    int kind;
    const char* fixture;
    const char* reason;
  };
  for (const Case& c : {Case{kZip, "truncated.zip", "Truncated ZIP file header"},
                        Case{kZip, "brokendir.zip", "Damaged Zip archive"},
                        Case{kTar, "truncated.tar.gz", "truncated gzip input"}}) {
    SCOPED_TRACE(c.fixture);
    StreamFunctions f = Functions(c.kind);
    ArchiverStream* stream = f.open(Fixture(c.fixture).c_str());
    ASSERT_NE(stream, nullptr);
    ArchiverStreamMember member;
    int rc;
    // Members are stepped over without being read, so the error has to come from the listing
    // itself.
    while ((rc = f.next(stream, &member)) == ARCHIVER_OK) {
    }
    EXPECT_EQ(rc, ARCHIVER_ERROR_ARCHIVE);
    // The field holds a member's name after ARCHIVER_OK but the reason's text after this error, so
    // check the code before using it as a name.
    EXPECT_STREQ(member.record.fileName, c.reason);
    f.close(stream);
  }
}

// After a failed read nothing more is asked of libarchive: its CAB reader
// then follows a null pointer (an input the fuzzer found).
TEST_F(ArchiveStreams, AFailedReadEndsTheArchiveAsDamaged) {
  StreamFunctions cab = Functions(kCab);
  const std::string input = std::string(std::getenv("KELPRA_SOURCE")) + "/fuzz/regressions/archive_listing/cab-header-after-failed-read";
  ArchiverStream* stream = cab.open(input.c_str());
  ASSERT_NE(stream, nullptr);
  int end = 0;
  Contents contents = ReadMembers(cab, stream, &end);
  // ReadMembers calls next again after the failed read, and that call has to report the error
  // instead of another member or a normal end.
  EXPECT_EQ(end, ARCHIVER_ERROR_ARCHIVE);
  EXPECT_TRUE(std::any_of(contents.begin(), contents.end(), [](const auto& m) { return m.second == "!damaged"; }));
  char block[16];
  // The failure sticks: a later read still returns -1.
  EXPECT_EQ(cab.read(stream, block, sizeof block), -1);
  cab.close(stream);
}

// Streams share nothing: two at once over one archive each go their own way.
TEST_F(ArchiveStreams, TwoStreamsAtOnceAreIndependent) {
  StreamFunctions f = Functions(kTar);
  ArchiverStream* first = f.open(Fixture("gzip.tar.gz").c_str());
  ArchiverStream* second = f.open(Fixture("gzip.tar.gz").c_str());
  ArchiverStreamMember member;
  ASSERT_EQ(f.next(first, &member), ARCHIVER_OK);
  // Copied because the next call fills the same record again.
  std::string firstName = member.record.fileName;
  // Runs the second stream to its end between two steps of the first. With a shared position it
  // would find 5 members instead of 6, and the first stream would have none left.
  EXPECT_EQ(ReadMembers(f, second).size(), 6u);
  ASSERT_EQ(f.next(first, &member), ARCHIVER_OK);
  EXPECT_NE(firstName, member.record.fileName);
  f.close(first);
  f.close(second);
}

}  // namespace
