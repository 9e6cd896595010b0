// What an indexed dive finds changed without walking the area: files
// written in place by their own stamps, names that come and go by their
// folders' times.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelpra/index/file_stamp.h"
#include "kelpra/index/index_changes.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Compares ChangedPaths with the expected answer for one kind of change at a time. Each case gets
// a new tree whose files and folders are stamped first; its function then changes the tree and
// names the paths to report. Names that come or go are reported as their folder, with a trailing
// slash, and a file written in place as itself, since writing to it leaves the folder's time
// alone.
struct CChangeCase {
  const char* what;
  // Changes the tree made by the fixture; returns the paths (relative to
  // the root, folders with '/') that must be walked or read again.
  std::function<std::vector<std::string>(testing_support::TempTree&)> change;
};

TEST(IndexChanges, NamesWhatAWalkWouldFindChanged) {
  const CChangeCase cases[] = {
      {"nothing", [](testing_support::TempTree&) { return std::vector<std::string>{}; }},
      {"a file written in place",
       [](testing_support::TempTree& tree) {
         // The new text is longer, so the size differs even if the file's time happens not to.
         tree.Write("a/one.txt", "other text, longer");
         return std::vector<std::string>{"a/one.txt"};
       }},
      {"a new file",
       [](testing_support::TempTree& tree) {
         tree.Write("a/b/new.txt", "new");
         return std::vector<std::string>{"a/b/"};
       }},
      {"a file removed",
       [](testing_support::TempTree& tree) {
         fs::remove(tree.Path("a/b/two.txt"));
         return std::vector<std::string>{"a/b/"};
       }},
      {"a new folder, and a file written in another",
       [](testing_support::TempTree& tree) {
         // Creates c and d as well, but a/b/ is the folder known before that gained a name;
         // walking it reaches the new ones.
         tree.Write("a/b/c/d/deep.txt", "deep");
         tree.Write("a/one.txt", "changed one");
         return std::vector<std::string>{"a/b/", "a/one.txt"};
       }},
      {"a file replaced by another of the same size and time",
       [](testing_support::TempTree& tree) {
         // Size and time are made equal again, so those two cannot give the change away. The
         // rename alters the names in a/, and the folder's time shows it.
         fs::file_time_type time = fs::last_write_time(tree.Path("a/one.txt"));
         tree.Write("a/other.txt", "one");
         fs::rename(tree.Path("a/other.txt"), tree.Path("a/one.txt"));
         fs::last_write_time(tree.Path("a/one.txt"), time);
         return std::vector<std::string>{"a/"};
       }},
  };
  for (const CChangeCase& c : cases) {
    testing_support::TempTree tree;
    std::string root = tree.Root() + "/";
    kindex::CStampMap files;
    for (const char* name : {"a/one.txt", "a/b/two.txt"}) {
      std::string path = tree.Write(name, "one");
      // files[path] adds the entry that StampOf then fills in.
      ASSERT_TRUE(kindex::StampOf(path, files[path]));
    }
    // Folders changed a while ago: a change now gives them another time.
    for (const char* folder : {"a", "a/b"})
      fs::last_write_time(tree.Path(folder), fs::file_time_type::clock::now() - std::chrono::hours(1));
    kindex::CFolderStamps folders;
    // Stamped after the folders' times were set back an hour and before the change; in another
    // order the stamps would not differ as the cases need.
    kindex::StampFolders(root + "a/", folders);

    std::vector<std::string> expected;
    // The tree is changed here, while the expected paths are gathered, and so before ChangedPaths
    // looks at it.
    for (const std::string& path : c.change(tree)) expected.push_back(root + path);
    EXPECT_EQ(kindex::ChangedPaths({root + "a/"}, kindex::CKnownFiles(files), folders), expected) << c.what;
  }
}

TEST(IndexChanges, WalksAFolderChangedJustBeforeItWasStampedAgain) {
  testing_support::TempTree tree;
  tree.Write("a/one.txt", "one");
  kindex::CFolderStamps folders;
  kindex::StampFolders(tree.Root() + "/a/", folders);
  // Nothing changed after stamping, yet the folder is named. Its time is so recent that another
  // change could leave it the same, so an equal time proves nothing; the test above sets its
  // folders back for this reason.
  EXPECT_EQ(kindex::ChangedPaths({tree.Root() + "/a/"}, {}, folders), std::vector<std::string>{tree.Root() + "/a/"});
}

TEST(IndexChanges, NamesAnAreaFileTheIndexDoesNotHold) {
  testing_support::TempTree tree;
  std::string known = tree.Write("known.txt", "k");
  std::string fresh = tree.Write("fresh.txt", "f");
  kindex::CStampMap files;
  ASSERT_TRUE(kindex::StampOf(known, files[known]));
  // An area may be a single file. The known one still has its stamp and is left out; the other has
  // none and must be read.
  EXPECT_EQ(kindex::ChangedPaths({known, fresh}, kindex::CKnownFiles(files), {}), std::vector<std::string>{fresh});
}

}  // namespace
