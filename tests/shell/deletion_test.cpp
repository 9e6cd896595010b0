/*
 * Runs the deletion rules on real files and links in a temporary tree, from the check on a path's
 * spelling to single files, the trash and whole trees. The fixture's prompts give one fixed answer
 * and note each path they are asked about, which separates a refusal made before the question from
 * a file kept by the answer. What is on disk afterwards is checked along with the results.
 */
#include "kelpra/shell/deletion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// The path is judged by its spelling. "/x/" passes because its trailing slash is the second
// separator, while "/x" has only one. Relative paths, empty parts and "." or ".." parts fail at
// any depth.
TEST(IsSafeToDelete, NeedsAnAbsolutePathTwoSeparatorsDeepWithNoTricks) {
  struct {
    const char* path;
    bool safe;
  } cases[] = {
      {"/home/u/x.txt", true}, {"/x/", true},     {"/tmp/a", true},   {"/x", false},
      {"/", false},            {"//", false},     {"", false},        {"work/a/b", false},
      {"/a/../..", false},     {"/a/./b", false}, {"/a//b", false},   {"/tmp/..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeToDelete(c.path), c.safe) << c.path;
}

class DeletionTest : public ::testing::Test {
 protected:
  std::vector<std::string> asked;
  // The returned prompt holds the fixture's address, so it must not outlive the test. It ignores
  // whether delete-all was offered.
  CDeletePrompt Answering(CDeleteAnswer answer) {
    return [this, answer](const std::string& path, bool) {
      asked.push_back(path);
      return answer;
    };
  }
  testing_support::TempTree tree;
};

// The space, semicolon and "$(x)" in the name must be taken literally. Three calls leave two
// questions, because a file that is already gone is reported as kept without asking.
TEST_F(DeletionTest, AFileIsDeletedOnlyWhenTheAnswerIsYes) {
  std::string file = tree.Write("a b;$(x).txt", "x");
  EXPECT_EQ(DeleteFileWithPrompt(file, Answering(CDeleteAnswer::kNo)), CDeleteResult::kKept);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(DeleteFileWithPrompt(file, Answering(CDeleteAnswer::kYes)), CDeleteResult::kDeleted);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(asked, (std::vector<std::string>{file, file}));
  EXPECT_EQ(DeleteFileWithPrompt(file, Answering(CDeleteAnswer::kYes)), CDeleteResult::kKept);  // gone already
}

// The prompt would say yes, so the refusals come from the rules alone and the empty list shows
// they come first.
TEST_F(DeletionTest, ALinkOrAFolderIsRefusedWithoutAsking) {
  std::string target = tree.Write("keep/target.txt", "x");
  fs::create_symlink(target, tree.Path("link.txt"));
  EXPECT_EQ(DeleteFileWithPrompt(tree.Path("link.txt"), Answering(CDeleteAnswer::kYes)), CDeleteResult::kRefused);
  EXPECT_EQ(DeleteFileWithPrompt(tree.Path("keep"), Answering(CDeleteAnswer::kYes)), CDeleteResult::kRefused);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(fs::is_symlink(tree.Path("link.txt")));
  EXPECT_TRUE(fs::exists(target));
}

TEST_F(DeletionTest, TheTrashTakesWhatTheRulesAllowAfterTheQuestion) {
  std::vector<std::string> moved;
  // This mover only notes the path and reports success. The file therefore stays on disk, and the
  // later calls still find it and its link.
  CTrashMover trash = [&](const std::string& path) {
    moved.push_back(path);
    return true;
  };
  std::string file = tree.Write("f/x.txt", "x");
  fs::create_symlink(file, tree.Path("f/link"));
  EXPECT_EQ(DeleteFileWithPrompt(file, Answering(CDeleteAnswer::kNo), trash), CDeleteResult::kKept);
  EXPECT_EQ(DeleteFileWithPrompt(file, Answering(CDeleteAnswer::kYes), trash), CDeleteResult::kDeleted);
  EXPECT_EQ(DeleteFileWithPrompt(tree.Path("f/link"), Answering(CDeleteAnswer::kYes), trash), CDeleteResult::kRefused);
  EXPECT_EQ(TrashFolderWithPrompt(tree.Path("f") + "/", Answering(CDeleteAnswer::kYes), trash), CDeleteResult::kDeleted);
  EXPECT_EQ(TrashFolderWithPrompt(tree.Path("f/link"), Answering(CDeleteAnswer::kYes), trash), CDeleteResult::kRefused);
  EXPECT_EQ(TrashFolderWithPrompt("/", Answering(CDeleteAnswer::kYes), trash), CDeleteResult::kRefused);
  // Only the two accepted calls reach the mover, and the folder arrives without the trailing slash
  // it was given with.
  EXPECT_EQ(moved, (std::vector<std::string>{file, tree.Path("f")}));
}

TEST_F(DeletionTest, ATreeGoesWithoutFollowingItsLinks) {
  std::string outside = tree.Write("outside/precious.txt", "x");
  tree.Write("work/a.zip/stamp/x.txt", "x");
  tree.Write("work/a.zip/y.txt", "y");
  // One link to a folder and one to a file lie inside the tree. Both must be removed as links,
  // since descending through the first would delete precious.txt.
  fs::create_directory_symlink(tree.Path("outside"), tree.Path("work/a.zip/stamp/to-outside"));
  fs::create_symlink(outside, tree.Path("work/a.zip/file-link"));
  EXPECT_TRUE(DeleteTree(tree.Path("work/a.zip")));
  EXPECT_FALSE(fs::exists(tree.Path("work/a.zip")));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(tree.Path("work")));
}

// The result is true although nothing was removed, so true from DeleteTree does not prove that the
// path is gone.
TEST_F(DeletionTest, ATreeNamedThroughALinkIsLeftAlone) {
  std::string inside = tree.Write("real/x.txt", "x");
  fs::create_directory_symlink(tree.Path("real"), tree.Path("alias"));
  EXPECT_TRUE(DeleteTree(tree.Path("alias")));
  EXPECT_TRUE(fs::exists(inside));
  EXPECT_TRUE(fs::is_symlink(tree.Path("alias")));
}

TEST_F(DeletionTest, TheRootAndTrickedPathsStopAtOnce) {
  std::string inside = tree.Write("w/x.txt", "x");
  EXPECT_FALSE(DeleteTree("/"));
  EXPECT_FALSE(DeleteTree(tree.Path("w/../..")));
  EXPECT_TRUE(fs::exists(inside));
}

// Four files give three questions: delete-all answers for the other file in t, but is not carried
// into t/sub, where c and d are each asked about. The result is true even though files were kept.
TEST_F(DeletionTest, DeleteAllCoversTheRestOfOneFolderAndSubFoldersAskAgain) {
  tree.Write("t/a.txt", "a");
  tree.Write("t/b.txt", "b");
  tree.Write("t/sub/c.txt", "c");
  tree.Write("t/sub/d.txt", "d");
  // Delete-all in the top folder; no to everything in the sub-folder.
  CDeletePrompt prompt = [&](const std::string& path, bool offerAll) {
    EXPECT_TRUE(offerAll);
    // Cutting off the root leaves paths such as "/t/sub/c.txt", whose first seven characters are
    // compared below. The order within a folder is not fixed, so the test names no single file.
    asked.push_back(path.substr(tree.Root().size()));
    return path.find("/sub/") != std::string::npos ? CDeleteAnswer::kNo : CDeleteAnswer::kAll;
  };
  EXPECT_TRUE(DeleteTree(tree.Path("t"), prompt));
  ASSERT_EQ(asked.size(), 3u);  // one of a and b, then c and d
  EXPECT_EQ(asked[1].substr(0, 7), "/t/sub/");
  EXPECT_EQ(asked[2].substr(0, 7), "/t/sub/");
  EXPECT_FALSE(fs::exists(tree.Path("t/a.txt")));
  EXPECT_FALSE(fs::exists(tree.Path("t/b.txt")));
  EXPECT_TRUE(fs::exists(tree.Path("t/sub/c.txt")));  // kept, so their folders stay
  EXPECT_TRUE(fs::exists(tree.Path("t/sub/d.txt")));
}

}  // namespace
