/*
 * Pins how CDFile cuts a path text into folder, name and extension, tidies dot parts, and handles
 * the trailing separator. Tables feed many paths through the same checks, while the list test asks
 * one object again after each change of the dive flag or the Ctrl state, so the split has to be
 * worked out at every call.
 */
#include "kelpra/common/dfile.h"

#include <gtest/gtest.h>

#include "kelpra/common/dive_state.h"
#include "tests/support/recording_hooks.h"

namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

TEST(CDFile, SplitsFolderNameAndExtension) {
  const PathCase cases[] = {
      {"/home/u/a.txt", "/home/u/", "a.txt", "txt"},
      {"/home/u/", "/home/u/", "", ""},
      {"a.txt", "", "a.txt", "txt"},
      {"/home/u.d/readme", "/home/u.d/", "readme", ""},
      // '>' is part of a name on this file system.
      {"/w/gt/a>b.txt", "/w/gt/", "a>b.txt", "txt"},
      {"/w/a>b/c.txt", "/w/a>b/", "c.txt", "txt"},
      {">a", "", ">a", ""},
      // A typed folder list, while no dive runs.
      {"/a;/b/c", "/", "a;/b/c", ""},
  };
  for (const PathCase& c : cases) {
    CDFile file(c.path);
    EXPECT_EQ(file.FolderPart(), c.folder) << c.path;
    EXPECT_EQ(file.NamePart(), c.name) << c.path;
    EXPECT_EQ(file.Extension(), c.extension) << c.path;
  }
}

TEST(CDFile, ListSeparatorCountsOnlyWhileNoDiveRunsAndCtrlIsUp) {
  testing_support::RecordingHooks hooks;
  CDFile list("/a;/b/c");
  hooks.ctrlHeld = true;
  // Ctrl held, or a running dive, is enough by itself to make ';' an ordinary byte of the name.
  EXPECT_EQ(list.FolderPart(), "/a;/b/");
  hooks.ctrlHeld = false;
  SetDiveRunning(true);
  EXPECT_EQ(list.FolderPart(), "/a;/b/");
  // The flag belongs to no object, so it must be false again before other tests run.
  SetDiveRunning(false);
  // Now the text ends at the ';', and "/a" has the folder "/".
  EXPECT_EQ(list.FolderPart(), "/");
}

TEST(CDFile, TidyDropsDotPartsByTheTextAlone) {
  struct Case {
    const char* given;
    const char* tidy;
  } cases[] = {
      {"/tmp/t/./enc/a.txt", "/tmp/t/enc/a.txt"},
      {"/tmp/t/../t/enc/", "/tmp/t/enc/"},
      {"/tmp//t/.", "/tmp/t"},
      {"/..", "/"},
      {"/../a/./", "/a/"},
      {"/", "/"},
      {"a/../..", ".."},
      {"./", "."},
      {"/tmp/semi;colon/..x", "/tmp/semi;colon/..x"},
  };
  // "a/../.." keeps one ".." because nothing is left to cancel, whereas "/.." cannot climb above
  // the root.
  for (const Case& c : cases) EXPECT_EQ(CDFile::Tidy(c.given), c.tidy) << c.given;
}

TEST(CDFile, TrailingSeparatorRootAndJoin) {
  CDFile folder("/home/u");
  folder.AddTrailingSeparator();
  EXPECT_EQ(folder.Path(), "/home/u/");
  folder.AddTrailingSeparator();
  EXPECT_EQ(folder.Path(), "/home/u/");
  folder.RemoveTrailingSeparator();
  EXPECT_EQ(folder.Path(), "/home/u");
  CDFile root("/");
  root.RemoveTrailingSeparator();
  EXPECT_EQ(root.Path(), "/");
  EXPECT_EQ(root.RootLength(), 1u);
  EXPECT_EQ(CDFile("rel/x").RootLength(), 0u);
  EXPECT_EQ(CDFile("/a/b/c").SeparatorCount(), 3);
  EXPECT_EQ(CDFile::Join("/a", "b"), "/a/b");
  EXPECT_EQ(CDFile::Join("/a/", "b"), "/a/b");
}

}  // namespace
