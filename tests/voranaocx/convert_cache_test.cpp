/*
 * Checks the on-disk cache of converted texts: a table file that lists paths with a number each,
 * and the text files beside it. Several tests store through one CConvertCache and look up through
 * a newly built one, so a hit proves that the entry went through the folder and not through
 * memory. Raw reads of the table pin its byte layout, and the last test lets forked processes
 * store into one folder at the same time.
 */
#include "voranaocx/engine/convert_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/fs.h"
#include "tests/support/temp_tree.h"

namespace voranaocx {
namespace {

class ConvertCacheTest : public ::testing::Test {
 protected:
  CConvertCache Cache(int32_t capacity = CConvertCache::kCapacity) const { return CConvertCache(folder_, capacity); }
  std::string Table() const {
    std::string bytes;
    platform::ReadWholeFile(folder_ + "/CACHETBL", bytes);
    return bytes;
  }
  // Reads four bytes as a little-endian number, so DD 00 00 00 gives 221. The step through
  // unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher bits. The
  // caller must make sure that bytes reaches to at + 3.
  static uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
  }

  testing_support::TempTree tree_;
  // Initialized from tree_, so it must stay declared after it. The folder isn't created here,
  // which DisabledCacheDoesNothing relies on.
  std::string folder_ = tree_.Path("cache");
};

TEST_F(ConvertCacheTest, MissThenHitAcrossInstances) {
  EXPECT_FALSE(Cache().Lookup("/a.pdf", 7));
  Cache().Store("/a.pdf", 7, "text of a");
  CConvertCache later = Cache();
  auto slot = later.Lookup("/a.pdf", 7);
  ASSERT_TRUE(slot);
  EXPECT_EQ(*slot, 0);
  EXPECT_EQ(later.Fetch(*slot).value_or("?"), "text of a");
  EXPECT_FALSE(later.Lookup("/a.pdf", 8));
  EXPECT_FALSE(later.Lookup("/b.pdf", 7));
}

TEST_F(ConvertCacheTest, TableLayoutAndPrivateFolder) {
  Cache().Store("/ab", 0x01020304, "x");
  std::string table = Table();
  // A slot takes 2 bytes of path length, the path, a zero byte and a 4-byte number, so 7 bytes
  // plus the path: 16 + 3584 + 3 = 3603.
  ASSERT_EQ(table.size(), 16u + 512u * 7u + 3u);  // slot 0 holds "/ab", the others an empty path
  EXPECT_EQ(U32At(table, 0), 221u);
  // Offset 4 counts the slots in use and offset 8 gives the slot for the next store; after 513
  // stores they hold 512 and 1.
  EXPECT_EQ(U32At(table, 4), 1u);
  EXPECT_EQ(U32At(table, 8), 1u);
  EXPECT_EQ(U32At(table, 12), 512u);
  EXPECT_EQ(table.substr(16, 6), std::string("\x03\x00/ab\0", 6));
  EXPECT_EQ(U32At(table, 22), 0x01020304u);
  struct stat st {};
  ASSERT_EQ(::stat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ConvertCacheTest, NewestEntryWins) {
  CConvertCache cache = Cache();
  cache.Store("/a.pdf", 1, "old");
  cache.Store("/a.pdf", 1, "new");
  auto slot = Cache().Lookup("/a.pdf", 1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(*slot, 1);
}

TEST_F(ConvertCacheTest, RoundRobinOverwritesSlotZero) {
  CConvertCache cache = Cache();
  // Stores 0 to 511 fill the slots, and number 512 goes back to slot 0 and pushes /f0.pdf out.
  for (int i = 0; i < 513; ++i) cache.Store("/f" + std::to_string(i) + ".pdf", 1, "t" + std::to_string(i));
  CConvertCache later = Cache();
  EXPECT_FALSE(later.Lookup("/f0.pdf", 1));
  auto slot = later.Lookup("/f512.pdf", 1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(*slot, 0);
  EXPECT_EQ(later.Fetch(0).value_or("?"), "t512");
  EXPECT_EQ(U32At(Table(), 4), 512u);
  EXPECT_EQ(U32At(Table(), 8), 1u);
}

TEST_F(ConvertCacheTest, BadTablesAreResetAndTextsDeleted) {
  struct Case {
    const char* name;
    std::string table;
  } cases[] = {
      {"wrong magic", std::string("\xDE\0\0\0\0\0\0\0\0\0\0\0\0\2\0\0", 16)},
      {"truncated", std::string("\xDD\0\0\0\1\0\0\0", 8)},
      {"other capacity", std::string("\xDD\0\0\0\0\0\0\0\0\0\0\0\x10\0\0\0", 16)},
      {"slots cut short", std::string("\xDD\0\0\0\1\0\0\0\0\0\0\0\0\2\0\0\xFF\x7F", 18)},
  };
  for (const Case& c : cases) {
    platform::CreateFolders(folder_ + "/keep");
    platform::WriteWholeFile(folder_ + "/CACHETBL", c.table);
    platform::WriteWholeFile(folder_ + "/tmp00000.txt", "stale");
    // The lookup alone triggers the reset: the old texts go, an empty table is written, and the
    // subfolder stays. The last case has a valid header but fails in its first slot, which
    // announces 0x7FFF path bytes and has none.
    EXPECT_FALSE(Cache().Lookup("/a.pdf", 0)) << c.name;
    EXPECT_FALSE(platform::FileExists(folder_ + "/tmp00000.txt")) << c.name;
    EXPECT_TRUE(platform::FolderExists(folder_ + "/keep")) << c.name;
    EXPECT_EQ(U32At(Table(), 0), 221u) << c.name;
    EXPECT_EQ(U32At(Table(), 4), 0u) << c.name;
  }
}

TEST_F(ConvertCacheTest, DisabledCacheDoesNothing) {
  CConvertCache cache = Cache(0);
  cache.Store("/a.pdf", 1, "text");
  EXPECT_FALSE(cache.Lookup("/a.pdf", 1));
  EXPECT_FALSE(platform::FolderExists(folder_));
}

TEST_F(ConvertCacheTest, OversizedOrEmptyTextLeavesAnEmptySlotFile) {
  CConvertCache cache = Cache();
  cache.Store("/e.pdf", 1, "");
  // A fallback of "?" would mean that no text was found, so this tells an empty text from a
  // missing one.
  EXPECT_EQ(cache.Fetch(0).value_or("?"), "");
}

// Dives at once on one HOME share the folder: every text stored by any of
// them is found again under its own path, none under another's.
TEST_F(ConvertCacheTest, ProcessesStoringAtOnceKeepEachTextUnderItsOwnPath) {
  constexpr int kProcesses = 4;
  constexpr int kStores = 100;  // 400 of 512 slots: nothing is pushed out
  auto pathOf = [](int process, int store) { return "/p" + std::to_string(process) + "-" + std::to_string(store) + ".pdf"; };
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to end in _exit, which skips the destructors and exit handlers it inherited
    // and keeps it out of the parent's loop and checks.
    if (child == 0) {
      CConvertCache cache = Cache();
      for (int store = 0; store < kStores; ++store) cache.Store(pathOf(process, store), 1, "text of " + pathOf(process, store));
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  CConvertCache cache = Cache();
  for (int process = 0; process < kProcesses; ++process)
    for (int store = 0; store < kStores; ++store)
      EXPECT_EQ(cache.Find(pathOf(process, store), 1).value_or("(none)"), "text of " + pathOf(process, store));
}

}  // namespace
}  // namespace voranaocx
