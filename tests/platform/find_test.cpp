#include "platform/find.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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
  std::set<std::string> names;
  while (folder.Next()) {
    names.insert(folder.Name());
    platform::FindData data;
    ASSERT_TRUE(folder.Stat(data));
    EXPECT_EQ(data.name, folder.Name());
    if (folder.Name() == "a.txt") {
      EXPECT_EQ(data.attributes, platform::kAttrArchive | platform::kAttrReadOnly);
      EXPECT_EQ(data.sizeLow, 5u);
      EXPECT_EQ(data.sizeHigh, 0u);
      EXPECT_EQ(folder.KnownFolder(), 0);
    } else if (folder.Name() == "sub") {
      EXPECT_EQ(data.attributes, platform::kAttrFolder);
      EXPECT_FALSE(data.isLink);
    } else {
      EXPECT_EQ(data.attributes, platform::kAttrFolder);
      EXPECT_TRUE(data.isLink);
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "sub", "link"}));
}

TEST(FolderEnum, MissingFolderFailsToOpen) {
  platform::FolderEnum folder;
  EXPECT_FALSE(folder.Open("/nonexistent/kelpra"));
  EXPECT_FALSE(folder.Next());
}

TEST(Fs, FolderExistenceAndCreation) {
  testing_support::TempTree tree;
  std::string deep = tree.Path("x/y/z");
  EXPECT_FALSE(platform::FolderExists(deep));
  EXPECT_TRUE(platform::CreateFolders(deep));
  EXPECT_TRUE(platform::FolderExists(deep));
  EXPECT_FALSE(platform::FileExists(deep));
  EXPECT_TRUE(platform::FileExists(tree.Write("f", "")));
}

TEST(Fs, LocalSecondsRoundTrip) {
  std::time_t now = std::time(nullptr);
  EXPECT_EQ(platform::FromLocalSeconds(platform::ToLocalSeconds(now)), now);
}

}  // namespace
