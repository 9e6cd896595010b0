#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/find.h"
#include "tests/support/temp_tree.h"

namespace {

std::string Contents(const std::string& path) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path, text)) << path;
  return text;
}

TEST(WriteWholeFile, ReplacesARegularFileKeepingItsMode) {
  testing_support::TempTree tree;
  std::string path = tree.Write("r.tax", "old");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(platform::WriteWholeFile(path, "new"));
  EXPECT_EQ(Contents(path), "new");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WriteWholeFile, WritesThroughSymbolicLinks) {
  testing_support::TempTree tree;
  std::string target = tree.Write("real/r.tax", "old");
  ASSERT_EQ(::symlink("real/r.tax", tree.Path("link.tax").c_str()), 0);
  ASSERT_EQ(::symlink(tree.Path("link.tax").c_str(), tree.Path("link2.tax").c_str()), 0);
  ASSERT_TRUE(platform::WriteWholeFile(tree.Path("link2.tax"), "new"));
  EXPECT_EQ(Contents(target), "new");
  struct stat st;
  ASSERT_EQ(::lstat(tree.Path("link.tax").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A link to a file not made yet makes it.
  ASSERT_EQ(::symlink("later.tax", tree.Path("dangling.tax").c_str()), 0);
  ASSERT_TRUE(platform::WriteWholeFile(tree.Path("dangling.tax"), "made"));
  EXPECT_EQ(Contents(tree.Path("later.tax")), "made");
  // A loop of links ends.
  ASSERT_EQ(::symlink("loop.tax", tree.Path("loop.tax").c_str()), 0);
  EXPECT_FALSE(platform::WriteWholeFile(tree.Path("loop.tax"), "x"));
  EXPECT_EQ(errno, ELOOP);
}

TEST(WriteWholeFile, LeavesWhatIsNotARegularFileAlone) {
  testing_support::TempTree tree;
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(tree.Path("fifo").c_str(), tree.Path("fifo-link").c_str()), 0);
  tree.Folder("folder");
  struct Case {
    std::string path;
    int error;
  } cases[] = {{tree.Path("fifo"), EPERM}, {tree.Path("fifo-link"), EPERM},
               {tree.Path("folder"), EISDIR}};
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_FALSE(platform::WriteWholeFile(c.path, "x")) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
  }
  struct stat st;
  ASSERT_EQ(::stat(tree.Path("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(WriteWholeFile, ReportsTheSystemsReason) {
  testing_support::TempTree tree;
  errno = 0;
  EXPECT_FALSE(platform::WriteWholeFile(tree.Path("missing/r.tax"), "x"));
  EXPECT_EQ(errno, ENOENT);
}

// Names in the folder, to see that no temporary file is left behind.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  platform::FolderEnum entries;
  if (entries.Open(folder))
    while (entries.Next()) names.emplace_back(entries.Name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileReplacement, WrittenInPiecesTheFileAppearsWholeOnCommit) {
  testing_support::TempTree tree;
  std::string path = tree.Write("r.tax", "old");
  ::chmod(path.c_str(), 0640);
  platform::FileReplacement file;
  ASSERT_TRUE(file.Begin(path));
  ASSERT_TRUE(file.Write("first "));
  ASSERT_TRUE(file.Write(std::string(100000, 'x')));
  EXPECT_EQ(Contents(path), "old");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Contents(path), "first " + std::string(100000, 'x'));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderNames(tree.Root()), std::vector<std::string>{"r.tax"});
  EXPECT_FALSE(file.Write("late"));  // committed: nothing more goes anywhere
  EXPECT_FALSE(file.Commit());
}

TEST(FileReplacement, OneNotCommittedLeavesTheOldFileAndNoTrace) {
  testing_support::TempTree tree;
  std::string path = tree.Write("r.tax", "old");
  {
    platform::FileReplacement file;
    ASSERT_TRUE(file.Begin(path));
    ASSERT_TRUE(file.Write("new"));
  }
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(FolderNames(tree.Root()), std::vector<std::string>{"r.tax"});
  platform::FileReplacement folder;
  errno = 0;
  EXPECT_FALSE(folder.Begin(tree.Folder("sub")));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(folder.Write("x"));
}

}  // namespace

namespace {

// A dive reads files through without moving their access time: it is set
// before the modification time here, where a relatime mount would move it
// on the first read.
TEST(File, ReadThroughLeavesTheAccessTime) {
  testing_support::TempTree tree;
  std::string path = tree.Write("a.txt", "some text");
  struct timespec times[2] = {{1000000000, 0}, {1000086400, 0}};  // accessed a day before modified
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  platform::File file;
  ASSERT_TRUE(file.Open(path, platform::File::Mode::kReadThrough));
  char text[16];
  EXPECT_EQ(file.Read(text, sizeof text), 9);
  EXPECT_EQ(std::string(text, 9), "some text");
  file.Close();
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
}

// Only a file's owner may keep its access time; another's file is read all
// the same.
TEST(File, ReadThroughOpensAFileOfAnotherOwner) {
  testing_support::TempTree tree;
  std::string path = tree.Write("theirs.txt", "x");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  } else {
    path = "/etc/passwd";  // a file every user reads and root owns
  }
  platform::File file;
  ASSERT_TRUE(file.Open(path, platform::File::Mode::kReadThrough)) << std::strerror(errno);
  char byte;
  EXPECT_EQ(file.Read(&byte, 1), 1);
}

// A file that keeps growing while it is read ends where it ended when it
// was opened; a file of /proc, which says 0, is still read to its end.
TEST(File, ReadThroughStopsAtTheSizeAtOpening) {
  testing_support::TempTree tree;
  std::string path = tree.Write("growing.log", "first");
  platform::File file;
  ASSERT_TRUE(file.Open(path, platform::File::Mode::kReadThrough));
  {
    platform::File writer;
    ASSERT_TRUE(writer.Open(path, platform::File::Mode::kWriteTruncate));
    ASSERT_TRUE(writer.Write("FIRST and more written later", 28));
  }
  char text[64];
  EXPECT_EQ(file.Read(text, 3), 3);
  EXPECT_EQ(file.Read(text + 3, sizeof text - 3), 2);
  EXPECT_EQ(std::string(text, 5), "FIRST");
  EXPECT_EQ(file.Read(text, sizeof text), 0);
  platform::File plain;  // kRead is not bounded
  ASSERT_TRUE(plain.Open(path));
  EXPECT_EQ(plain.Read(text, sizeof text), 28);

  platform::File proc;
  ASSERT_TRUE(proc.Open("/proc/self/status", platform::File::Mode::kReadThrough));
  EXPECT_GT(proc.Read(text, sizeof text), 0);
}

}  // namespace
