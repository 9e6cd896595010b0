/*
 * Tests which directory entries a file scan lets through. Setup fixes the kinds, types and date
 * bounds first; then files come either type by type from FindFirst and FindNext, in one pass from
 * ListFiles and NextListedFile, or singly from FindFile. In each case Data holds the entry just
 * found. The tests use real files, links and pipes in a temporary tree, and the later ones hold
 * the one-pass listing against the walk type by type.
 */
#include "kelpra/dive/file_scan.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "kelpra/dive/file_condition.h"
#include "platform/fs.h"
#include "tests/support/temp_tree.h"

namespace {

constexpr int kDocumentsOnly = kKindDocument | kKindOther;

class FileScanTest : public ::testing::Test {
 protected:
  // Collects names into a set, so neither their order nor a file found under two types shows in
  // the result. Tests that care about either use a vector.
  std::set<std::string> Scan(const std::string& types, int kinds, bool namesOnly = false, int64_t from = 0,
                             int64_t to = 0) {
    scan.Setup(kinds, types, from, to, namesOnly);
    std::set<std::string> found;
    // The types are read back from the scan, as Setup may have rewritten and reordered them.
    CDFileSpec spec(scan.Conditions().nameSpec.Text());
    for (int i = 0; i < spec.Count(); ++i)
      for (int more = scan.FindFirst(tree.Path(spec.GetAt(i)), 1); more; more = scan.FindNext())
        found.insert(scan.Data().name);
    return found;
  }

  // The test library builds a new fixture for each test, so no files or scan settings carry over.
  testing_support::TempTree tree;
  CFileScan scan;
};

// Two filters act on files reached through "*.*": the kinds drop tool.exe, and an exclusion by
// name drops photo.jpg. A pattern that names the extension passes both, while a listing of names
// lifts only the first.
TEST_F(FileScanTest, SpecificPatternEscapesKindsAndExcludedFiles) {
  tree.Write("tool.exe", "x");
  tree.Write("photo.jpg", "x");
  tree.Write("a.txt", "x");
  // Program files are not wanted, but "*.exe" names them.
  EXPECT_EQ(Scan("*.exe", kDocumentsOnly), std::set<std::string>{"tool.exe"});
  EXPECT_EQ(Scan("*.*", kDocumentsOnly), std::set<std::string>{"a.txt"});
  EXPECT_EQ(Scan("*.jpg;*.*", kDocumentsOnly), (std::set<std::string>{"photo.jpg", "a.txt"}));
  // A file listing tests no kinds.
  EXPECT_EQ(Scan("*.*", kDocumentsOnly, true), (std::set<std::string>{"tool.exe", "a.txt"}));
}

TEST_F(FileScanTest, MatchAllTypeMovesBehindSpecificOnes) {
  tree.Write("a.c", "x");
  tree.Write("b.class", "x");
  // "*" becomes "*.*" and goes last, behind the types that name something.
  scan.Setup(kDocumentsOnly, "*;*.c", 0, 0, false);
  EXPECT_EQ(scan.Conditions().nameSpec.Text(), "*.c;*.*");
  scan.Setup(kDocumentsOnly, "*.*;*.c", 0, 0, false);
  EXPECT_EQ(scan.Conditions().nameSpec.Text(), "*.c;*.*");
  // A listing of names keeps the order as typed.
  scan.Setup(kDocumentsOnly, "*.*;*.c", 0, 0, true);
  EXPECT_EQ(scan.Conditions().nameSpec.Text(), "*.*;*.c");
  // *.class is excluded only when reached through the match-all type.
  EXPECT_EQ(Scan("*;*.c", kDocumentsOnly), std::set<std::string>{"a.c"});
  EXPECT_EQ(Scan("*.class", kDocumentsOnly), std::set<std::string>{"b.class"});
}

TEST_F(FileScanTest, DotFilesFoldersAndForeignPatternsAreSkipped) {
  tree.Write(".profile", "x");
  tree.Write("page.html", "x");
  tree.Folder("sub.txt");
  EXPECT_TRUE(Scan("*.*", kDocumentsOnly).count("page.html"));
  EXPECT_FALSE(Scan("*.*", kDocumentsOnly).count(".profile"));
  // The pattern must cover the whole extension: "*.htm" does not take page.html.
  EXPECT_TRUE(Scan("*.htm", kDocumentsOnly).empty());
  EXPECT_TRUE(Scan("*.txt", kDocumentsOnly).empty());
}

// A link is judged by its target, so links to a pipe or a device are dropped like the things
// themselves. Opening a pipe that has no writer blocks the reader, and a dive would hang on it.
TEST_F(FileScanTest, OnlyRegularFilesAndLinksToThemAreListed) {
  tree.Write("a.txt", "x");
  ::symlink(tree.Path("a.txt").c_str(), tree.Path("link.txt").c_str());
  ASSERT_EQ(::mkfifo(tree.Path("fifo.txt").c_str(), 0600), 0);
  ::symlink(tree.Path("fifo.txt").c_str(), tree.Path("fifo-link.txt").c_str());
  ::symlink("/dev/null", tree.Path("null.txt").c_str());
  EXPECT_EQ(Scan("*.*", kDocumentsOnly), (std::set<std::string>{"a.txt", "link.txt"}));
  EXPECT_EQ(Scan("*.txt", kDocumentsOnly, true), (std::set<std::string>{"a.txt", "link.txt"}));
  scan.Setup(kDocumentsOnly, "*.*", 0, 0, false);
  // The same rule holds when the path is given directly.
  EXPECT_EQ(scan.FindFile(tree.Path("fifo.txt")), 0);
}

TEST_F(FileScanTest, FolderEnumerationSkipsLinksAndFiles) {
  tree.Folder("real");
  tree.Write("file", "x");
  ::symlink(tree.Path("real").c_str(), tree.Path("link").c_str());
  std::set<std::string> folders;
  // The second argument 0 asks for sub-folders, where 1 asks for files. Leaving out links to
  // folders keeps a walk from going round in circles.
  for (int more = scan.FindFirst(tree.Path("*.*"), 0); more; more = scan.FindNext()) folders.insert(scan.Data().name);
  EXPECT_EQ(folders, std::set<std::string>{"real"});
}

TEST_F(FileScanTest, DateBoundsAreInclusive) {
  std::string today = tree.Write("today.txt", "x");
  std::string tomorrow = tree.Write("tomorrow.txt", "x");
  CFileCondition condition;
  condition.dateCondition = CDateCondition::kToday;
  int64_t noon = DateBound("2026/12/15", "12:00", false);
  condition.FillDates(CDateCondition::kToday, noon);
  // FillDates only writes the texts; ApplyDates turns them into the dateFrom and dateTo used
  // below.
  condition.ApplyDates();
  auto touch = [](const std::string& path, int64_t local) {
    struct utimbuf times{};
    // The bounds count local seconds while utime wants system time, hence the conversion.
    times.actime = times.modtime = platform::FromLocalSeconds(local);
    ::utime(path.c_str(), &times);
  };
  // 23:59:30 is still inside, as the bound runs to 23:59:59; the other file is one second past it.
  touch(today, DateBound("2026/12/15", "23:59", false) + 30);
  touch(tomorrow, DateBound("2026/12/16", "00:00", false));
  EXPECT_EQ(Scan("*.txt", kDocumentsOnly, false, condition.dateFrom, condition.dateTo),
            std::set<std::string>{"today.txt"});
}

TEST_F(FileScanTest, MissingFolderReportsItsError) {
  EXPECT_EQ(scan.FindFirst(tree.Path("none/*.*"), 1), 0);
  EXPECT_EQ(scan.LastError(), ENOENT);
  EXPECT_FALSE(platform::IsNotReadyError(scan.LastError()));
}

TEST_F(FileScanTest, FindFileLooksAtOneEntry) {
  std::string path = tree.Write("one.txt", "abc");
  scan.Setup(kDocumentsOnly, "*.txt", 0, 0, false);
  ASSERT_EQ(scan.FindFile(path), 1);
  EXPECT_EQ(scan.Data().name, "one.txt");
  EXPECT_EQ(scan.Data().sizeLow, 3u);
  EXPECT_EQ(scan.FindFile(tree.Path("gone.txt")), 0);
  // Same path, other types: FindFile also tests the name against the types of the last Setup.
  scan.Setup(kDocumentsOnly, "*.c", 0, 0, false);
  EXPECT_EQ(scan.FindFile(path), 0);
}

// The walk lists a folder's files in one pass: the same files in the same
// order as FindFirst and FindNext give them type by type, a file that two
// types name coming twice, and the entries stay for the sub-folders.
TEST_F(FileScanTest, ListFilesGivesWhatTheWalkTypeByTypeGives) {
  for (const char* name : {"b.c", "a.txt", "Upper.TXT", "readme", "x.tar.gz", "photo.jpg", ".hidden.txt", "tool.exe"})
    tree.Write(name, "x");
  tree.Folder("folder.txt");
  ::symlink(tree.Path("a.txt").c_str(), tree.Path("link.c").c_str());
  ::symlink(tree.Path("folder.txt").c_str(), tree.Path("folder-link.c").c_str());
  const std::string folder = tree.Root() + "/";
  // The lists include a type given twice, overlapping ones such as "*.gz" and "*.tar.gz", and one
  // that matches nothing.
  for (const char* types : {"*.txt", "*.c;*.txt;*", "*.*;*.c", "*.c;*.txt;*.c", "read*;*.gz;*.tar.gz;?.txt;*.*", "*.none"}) {
    for (bool namesOnly : {true, false}) {
      scan.Setup(kDocumentsOnly, types, 0, 0, namesOnly);
      CDFileSpec spec(scan.Conditions().nameSpec.Text());
      std::vector<std::string> typeByType;
      for (int i = 0; i < spec.Count(); ++i)
        for (int more = scan.FindFirst(folder + spec.GetAt(i), 1); more; more = scan.FindNext())
          typeByType.push_back(scan.Data().name);
      std::vector<std::string> listed;
      ASSERT_EQ(scan.ListFiles(folder, spec), 1);
      while (scan.NextListedFile()) listed.push_back(scan.Data().name);
      // Vectors are compared, so order and repeats must agree too.
      EXPECT_EQ(listed, typeByType) << types << (namesOnly ? " names only" : "");
      std::set<std::string> folders;
      // Runs after ListFiles on the same folder, to show that sub-folders can still be listed
      // then.
      for (int more = scan.FindFirst(folder + "*.*", 0); more; more = scan.FindNext()) folders.insert(scan.Data().name);
      EXPECT_EQ(folders, std::set<std::string>{"folder.txt"});
    }
  }
  scan.Setup(kDocumentsOnly, "*.c;*.txt;b.*", 0, 0, true);
  std::vector<std::string> listed;
  ASSERT_EQ(scan.ListFiles(folder, scan.Conditions().nameSpec), 1);
  while (scan.NextListedFile()) listed.push_back(scan.Data().name);
  // "*.c" gives b.c and link.c, "*.txt" gives a.txt and Upper.TXT, and "b.*" gives b.c again: 2 +
  // 2 + 1.
  ASSERT_EQ(listed.size(), 5u);
  // Types come in the order asked for, but within one type the file system decides, so each group
  // is compared as a set.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.begin() + 2), (std::set<std::string>{"b.c", "link.c"}));
  EXPECT_EQ(std::set<std::string>(listed.begin() + 2, listed.begin() + 4), (std::set<std::string>{"a.txt", "Upper.TXT"}));
  EXPECT_EQ(listed[4], "b.c");
}

TEST_F(FileScanTest, ListFilesReportsAFolderThatCannotBeRead) {
  scan.Setup(kDocumentsOnly, "*.*", 0, 0, true);
  EXPECT_EQ(scan.ListFiles(tree.Path("none/"), scan.Conditions().nameSpec), 0);
  EXPECT_EQ(scan.LastError(), ENOENT);
  // After a failed listing there is nothing to step through.
  EXPECT_FALSE(scan.NextListedFile());
}

}  // namespace
