// gzip files read as gzip -dc reads them: a real manual page whole, cut,
// damaged, in several members and with bytes after its end; a tar inside.
// gzip itself is the yardstick for every case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archivers/member_reader.h"
#include "tests/archivers/loaded_archiver.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

using archivers::Kind;
using archivers::MemberInfo;
using archivers::MemberReader;
using archivers::StepResult;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ManualPage() {
  return FileBytes(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/manpages-ja/locale.5.gz");
}

// gzip -n -c < /dev/null
const std::string kEmptyMember("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20);

std::string Flipped(std::string bytes, size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

struct Listing {
  std::vector<std::string> names;
  std::vector<std::string> data;
  bool damaged = false;
  std::string damage;
};

// Every member's bytes as the dive reads them: up to the end or the damage.
Listing ReadAll(MemberReader& reader) {
  Listing listing;
  MemberInfo info;
  StepResult step;
  while ((step = reader.Next(info)) == StepResult::kMember) {
    listing.names.push_back(info.name);
    std::string data;
    char block[7000];  // not a power of two: reads end anywhere in zlib's output
    long n;
    while ((n = reader.Read(block, sizeof block)) > 0) data.append(block, static_cast<size_t>(n));
    listing.data.push_back(data);
    if (n < 0) {
      step = StepResult::kDamaged;
      break;
    }
  }
  listing.damaged = step == StepResult::kDamaged;
  listing.damage = reader.Damage();
  return listing;
}

// The same bytes as a stream in pieces of an odd size.
archivers::StreamSource MemorySource(std::string bytes) {
  size_t at = 0;
  return [bytes = std::move(bytes), at](void* buffer, size_t size) mutable -> long {
    size_t n = std::min({size, bytes.size() - at, size_t{3001}});
    std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    return static_cast<long>(n);
  };
}

TEST(GzipFile, GivesWhatGzipGivesWholeCutDamagedAndInMembers) {
  const std::string page = ManualPage();
  ASSERT_GT(page.size(), 8000u);
  const std::string half = page.substr(0, page.size() / 2);
  struct Case {
    const char* what;
    std::string bytes;
    const char* damage;  // empty: none
  };
  const Case cases[] = {
      {"whole", page, ""},
      {"cut at a quarter", page.substr(0, page.size() / 4), "truncated gzip input"},
      {"cut in half", half, "truncated gzip input"},
      {"cut at three quarters", page.substr(0, page.size() * 3 / 4), "truncated gzip input"},
      {"cut in the trailer", page.substr(0, page.size() - 3), "truncated gzip input"},
      {"cut in the header", page.substr(0, 6), "truncated gzip input"},
      {"damaged CRC", Flipped(page, page.size() - 8), "invalid gzip data: incorrect data check"},
      {"damaged length", Flipped(page, page.size() - 3), "invalid gzip data: incorrect length check"},
      {"a byte changed in the data", Flipped(page, page.size() / 2), "invalid gzip data: incorrect data check"},
      {"two members", page + page, ""},
      {"an empty member", kEmptyMember, ""},
      {"empty members around", kEmptyMember + page + kEmptyMember, ""},
      {"the second member cut", page + half, "truncated gzip input"},
      {"the second member damaged", page + Flipped(page, page.size() - 8), "invalid gzip data: incorrect data check"},
      {"tape padding after", page + std::string(1024, '\0'), ""},
      {"trailing garbage", page + "garbage\n", ""},
  };
  testing_support::TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = tree.Write(std::string(c.what) + "/locale.5.gz", c.bytes);
    testing_support::CommandRun gzip = testing_support::RunCommand("gzip -dc '" + path + "' 2>/dev/null");
    // 1: an error; 2: a warning only (trailing garbage ignored).
    ASSERT_TRUE(gzip.status == 0 || gzip.status == 1 || gzip.status == 2) << gzip.status;
    bool gzipDamaged = gzip.status == 1;
    EXPECT_EQ(gzipDamaged, *c.damage != '\0');

    auto fromFile = archivers::OpenMemberReader(Kind::kTar, path);
    auto fromStream = archivers::OpenMemberReader(Kind::kTar, MemorySource(c.bytes), path);
    ASSERT_TRUE(fromFile && fromStream);
    for (MemberReader* reader : {fromFile.get(), fromStream.get()}) {
      Listing listing = ReadAll(*reader);
      EXPECT_EQ(listing.names, std::vector<std::string>{"locale.5"});
      ASSERT_EQ(listing.data.size(), 1u);
      EXPECT_EQ(listing.data[0].size(), gzip.out.size());
      EXPECT_TRUE(listing.data[0] == gzip.out);
      EXPECT_EQ(listing.damaged, gzipDamaged);
      EXPECT_EQ(listing.damage, c.damage);
    }
  }
}

TEST(GzipFile, ItsOneMemberTakesTheFilesStampAndOneFromAStreamNone) {
  testing_support::TempTree tree;
  std::string path = tree.Write("locale.5.gz", ManualPage());
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  MemberInfo info;
  auto fromFile = archivers::OpenMemberReader(Kind::kTar, path);
  ASSERT_TRUE(fromFile);
  ASSERT_EQ(fromFile->Next(info), StepResult::kMember);
  EXPECT_EQ(info.modified, status.st_mtime);
  EXPECT_FALSE(info.sizeDeclared);
  auto fromStream = archivers::OpenMemberReader(Kind::kTar, MemorySource(ManualPage()), "x/locale.5.gz");
  ASSERT_TRUE(fromStream);
  ASSERT_EQ(fromStream->Next(info), StepResult::kMember);
  EXPECT_EQ(info.name, "locale.5");
  EXPECT_EQ(info.modified, 0);
}

// A tar inside is listed by its members; damage of the gzip layer is told
// after them in zlib's words, or ends the member it cuts.
TEST(GzipFile, ATarInsideIsListedAndItsGzipDamageTold) {
  const std::string tarGz = FileBytes(archiver_tests::Fixture("gzip.tar.gz"));
  testing_support::TempTree tree;
  std::string clean = tree.Write("clean.tar.gz", tarGz);
  std::string badCrc = tree.Write("crc.tar.gz", Flipped(tarGz, tarGz.size() - 8));

  auto reader = archivers::OpenMemberReader(Kind::kTar, clean);
  ASSERT_TRUE(reader);
  Listing whole = ReadAll(*reader);
  EXPECT_FALSE(whole.damaged);
  ASSERT_FALSE(whole.names.empty());
  EXPECT_NE(std::find(whole.names.begin(), whole.names.end(), "dir/sub/note.txt"), whole.names.end());

  reader = archivers::OpenMemberReader(Kind::kTar, badCrc);
  ASSERT_TRUE(reader);
  Listing damaged = ReadAll(*reader);
  EXPECT_EQ(damaged.names, whole.names);
  EXPECT_EQ(damaged.data, whole.data);
  EXPECT_TRUE(damaged.damaged);
  EXPECT_EQ(damaged.damage, "invalid gzip data: incorrect data check");

  // A tar of one large text, cut in the middle of its gzip stream.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "行 " + std::to_string(i) + "\n";
  tree.Write("big/text.txt", text);
  std::string cutPath = tree.Path("cut.tar.gz");
  ASSERT_EQ(std::system(("tar -C '" + tree.Path("big") + "' -cf - text.txt | gzip -n -c > '" + cutPath + "'").c_str()), 0);
  std::string cutBytes = FileBytes(cutPath);
  tree.Write("cut.tar.gz", cutBytes.substr(0, cutBytes.size() / 2));
  testing_support::CommandRun gzip = testing_support::RunCommand("gzip -dc '" + cutPath + "' 2>/dev/null");
  reader = archivers::OpenMemberReader(Kind::kTar, cutPath);
  ASSERT_TRUE(reader);
  Listing cut = ReadAll(*reader);
  EXPECT_EQ(cut.names, std::vector<std::string>{"text.txt"});
  EXPECT_TRUE(cut.damaged);
  EXPECT_EQ(cut.damage, "truncated gzip input");
  ASSERT_EQ(cut.data.size(), 1u);
  // Everything gzip decoded after the member's 512-byte header (zlib may
  // give a byte more at the cut than gzip's own decoder).
  EXPECT_GE(cut.data[0].size(), gzip.out.size() - 512);
  EXPECT_EQ(text.compare(0, cut.data[0].size(), cut.data[0]), 0);
}

}  // namespace
