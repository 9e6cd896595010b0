/*
 * Checks folder listing, path queries and folder creation against real files, links and pipes made
 * in a temporary tree that each test builds for itself. A listing is opened on a folder and moved
 * with Next, after which Name, KnownFolder and Stat speak of the current entry. Rewind starts the
 * same listing over, while Close ends it. The long-path test builds its folders with direct system
 * calls, because the path as a whole is too long to hand to one.
 */
#include "platform/find.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/fs.h"
#include "tests/support/temp_tree.h"

namespace {

TEST(FolderEnum, ListsEntriesAndStatsOnRequest) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "hello");
  tree.Folder("sub");
  ::symlink(tree.Path("sub").c_str(), tree.Path("link").c_str());
  ::chmod(tree.Path("a.txt").c_str(), 0444);

  platform::FolderEnum folder;
  ASSERT_TRUE(folder.Open(tree.Root()));
  // A set, since the system returns folder entries in no fixed order.
  std::set<std::string> names;
  while (folder.Next()) {
    names.emplace(folder.Name());
    platform::FindData data;
    ASSERT_TRUE(folder.Stat(data));
    EXPECT_EQ(data.name, folder.Name());
    if (folder.Name() == "a.txt") {
      // The 0444 mode set above takes away every write permission, which has to show as read-only.
      EXPECT_EQ(data.attributes, platform::kAttrArchive | platform::kAttrReadOnly);
      EXPECT_EQ(data.sizeLow, 5u);
      EXPECT_EQ(data.sizeHigh, 0u);
      EXPECT_EQ(folder.KnownFolder(), 0);
    } else if (folder.Name() == "sub") {
      EXPECT_EQ(data.attributes, platform::kAttrFolder);
      EXPECT_FALSE(data.isLink);
    } else {
      // Attributes are those of the link's target, so a link to a folder looks like a folder; only
      // isLink tells it from "sub".
      EXPECT_EQ(data.attributes, platform::kAttrFolder);
      EXPECT_TRUE(data.isLink);
    }
  }
  // The exact set also proves that "." and ".." are not handed out.
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "sub", "link"}));
}

// Pipes, devices and sockets are no files to read: opening a pipe would wait
// for a writer forever.
TEST(FolderEnum, ListsOnlyFoldersAndRegularFiles) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "x");
  ASSERT_EQ(::mkfifo(tree.Path("fifo.txt").c_str(), 0600), 0);
  ::symlink(tree.Path("fifo.txt").c_str(), tree.Path("fifo-link.txt").c_str());
  ::symlink(tree.Path("a.txt").c_str(), tree.Path("a-link.txt").c_str());
  platform::FolderEnum folder;
  ASSERT_TRUE(folder.Open(tree.Root()));
  std::set<std::string> listed;
  while (folder.Next()) {
    platform::FindData data;
    // Next may still stop at a pipe; what counts as listed here is an entry whose Stat succeeds.
    if (folder.Stat(data)) listed.insert(data.name);
  }
  // A link is judged by what it leads to but listed under its own name: the one to a.txt stays,
  // the one to the pipe goes.
  EXPECT_EQ(listed, (std::set<std::string>{"a.txt", "a-link.txt"}));
  platform::FindData data;
  EXPECT_FALSE(platform::StatPath(tree.Path("fifo-link.txt"), data));
  EXPECT_FALSE(platform::StatPath("/dev/null", data));
  EXPECT_TRUE(platform::StatPath(tree.Path("a-link.txt"), data));
}

// The entries are read once: going through them again gives the same
// entries in the same order, and what was added since is not among them.
TEST(FolderEnum, RewindGivesTheSameEntriesAgain) {
  testing_support::TempTree tree;
  for (const char* name : {"a.txt", "b.doc", "a-rather-long-name-that-needs-more-than-a-few-bytes.txt"}) tree.Write(name, "x");
  tree.Folder("sub");
  platform::FolderEnum folder;
  ASSERT_TRUE(folder.Open(tree.Root()));
  // Reads from the current position to the end and does not rewind by itself, so a second call
  // without Rewind would return nothing.
  auto listing = [&] {
    std::vector<std::pair<std::string, int>> entries;
    while (folder.Next()) entries.emplace_back(folder.Name(), folder.KnownFolder());
    return entries;
  };
  std::vector<std::pair<std::string, int>> first = listing();
  // Three files and one folder. Without this check two empty listings would pass as equal.
  EXPECT_EQ(first.size(), 4u);
  tree.Write("later.txt", "x");
  folder.Rewind();
  EXPECT_EQ(listing(), first);
  platform::FindData data;
  folder.Rewind();
  // Stat needs a current entry, and the listing before ran past the last one.
  ASSERT_TRUE(folder.Next());
  EXPECT_TRUE(folder.Stat(data));  // still open for stats
  folder.Close();
  EXPECT_FALSE(folder.Next());
}

TEST(FolderEnum, MissingFolderFailsToOpen) {
  platform::FolderEnum folder;
  EXPECT_FALSE(folder.Open("/nonexistent/kelpra"));
  // A listing that failed to open behaves as an empty one.
  EXPECT_FALSE(folder.Next());
}

// Made with mkdirat from folder to folder: the whole path is longer than one
// call takes.
std::string DeepFolder(const std::string& root, std::string& leafName) {
  std::string part(200, 'd');
  std::string path = root;
  int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  // Each round adds 201 characters, a slash and a 200-byte name. With a PATH_MAX of 4096 the loop
  // ends after about 41 rounds, at just over 8192.
  while (path.size() < 2 * PATH_MAX) {
    EXPECT_EQ(::mkdirat(dir, part.c_str(), 0700), 0);
    int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(dir);
    // The child takes the parent's place once the parent is closed, so the depth does not use up
    // file descriptors.
    dir = next;
    path += "/" + part;
  }
  leafName = "deep.txt";
  int fd = ::openat(dir, leafName.c_str(), O_WRONLY | O_CREAT, 0600);
  EXPECT_EQ(::write(fd, "KEY\n", 4), 4);
  ::close(fd);
  ::close(dir);
  return path;
}

TEST(LongPaths, PathsLongerThanPathMaxAreOpenedFolderByFolder) {
  testing_support::TempTree tree;
  std::string leaf;
  std::string folder = DeepFolder(tree.Root(), leaf);
  std::string file = folder + "/" + leaf;
  // Makes sure the tree really is deep enough for the checks below to mean something.
  ASSERT_GT(file.size(), static_cast<size_t>(PATH_MAX));
  EXPECT_TRUE(platform::FolderExists(folder));
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_EQ(platform::KindOf(file), platform::PathKind::kRegularFile);
  platform::FindData data;
  EXPECT_TRUE(platform::StatPath(file, data));
  EXPECT_EQ(data.sizeLow, 4u);
  platform::FolderEnum entries;
  // A slash at the end of a long path must not get in the way.
  ASSERT_TRUE(entries.Open(folder + "/"));
  ASSERT_TRUE(entries.Next());
  EXPECT_EQ(entries.Name(), leaf);
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(file, text));
  EXPECT_EQ(text, "KEY\n");
  // A name that is too long by itself still fails, with the system's reason.
  errno = 0;
  // Walking folder by folder shortens the path but not a single name, and 300 bytes is above the
  // usual limit of 255 for one.
  EXPECT_EQ(platform::KindOf(folder + "/" + std::string(300, 'n')), platform::PathKind::kMissing);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_FALSE(platform::FileExists(folder + "/missing"));
  EXPECT_EQ(errno, ENOENT);
  // rm walks folder by folder too; the tree's own removal may not.
  EXPECT_EQ(std::system(("rm -rf '" + tree.Root() + "/" + std::string(200, 'd') + "'").c_str()), 0);
}

TEST(Fs, FolderExistenceAndCreation) {
  testing_support::TempTree tree;
  std::string deep = tree.Path("x/y/z");
  EXPECT_FALSE(platform::FolderExists(deep));
  // None of x, x/y and x/y/z exists yet, so one call has to make all three.
  EXPECT_TRUE(platform::CreateFolders(deep));
  EXPECT_TRUE(platform::FolderExists(deep));
  // A folder does not count as a file, though an empty file does.
  EXPECT_FALSE(platform::FileExists(deep));
  EXPECT_TRUE(platform::FileExists(tree.Write("f", "")));
}

TEST(Fs, LocalSecondsRoundTrip) {
  std::time_t now = std::time(nullptr);
  // Only the way there and back is checked, since the value in between depends on the time zone of
  // the machine.
  EXPECT_EQ(platform::FromLocalSeconds(platform::ToLocalSeconds(now)), now);
}

}  // namespace
