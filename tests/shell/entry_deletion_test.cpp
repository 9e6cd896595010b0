// The list's delete command in the core: what the rules keep is told with
// its reason, a failure is told, and what can go goes after the question.
#include "kelpra/shell/entry_deletion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "kelpra/common/messages.h"
#include "tests/support/dive_harness.h"

namespace {

namespace fs = std::filesystem;

// The folder flag must agree with what is on disk: a folder passed as a file, or a file passed as
// a folder, is refused as not plain. "sub/../a.txt" leads to an existing file but is refused for
// its spelling. A missing path has a refusal but no text.
TEST(DeleteRefusal, EachRuleIsToldWithItsReason) {
  testing_support::TempTree tree;
  std::string file = tree.Write("a.txt", "x");
  std::string folder = tree.Folder("sub");
  fs::create_symlink(file, tree.Path("link.txt"));
  fs::create_directory_symlink(folder, tree.Path("linked"));
  // A pipe exists but is neither a file, a folder nor a link, so it reaches the not-plain rule.
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0600), 0);
  const struct {
    std::string path;
    bool folder;
    CRefusal refusal;
    std::string text;
  } cases[] = {
      {file, false, CRefusal::kNone, ""},
      {folder + "/", true, CRefusal::kNone, ""},
      {tree.Path("gone.txt"), false, CRefusal::kMissing, ""},
      {tree.Path("link.txt"), false, CRefusal::kLink, std::string(MessageUtf8(msg::kDeleteLink)) + file},
      {tree.Path("linked/"), true, CRefusal::kLink, std::string(MessageUtf8(msg::kDeleteLink)) + folder},
      {tree.Path("pipe"), false, CRefusal::kNotPlain, std::string(MessageUtf8(msg::kDeleteNotPlain))},
      {folder, false, CRefusal::kNotPlain, std::string(MessageUtf8(msg::kDeleteNotPlain))},
      {file, true, CRefusal::kNotPlain, std::string(MessageUtf8(msg::kDeleteNotPlain))},
      {"/", true, CRefusal::kNearRoot, std::string(MessageUtf8(msg::kDeleteNearRoot))},
      {tree.Path("sub/../a.txt"), false, CRefusal::kNearRoot, std::string(MessageUtf8(msg::kDeleteNearRoot))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefusalOf(c.path, c.folder), c.refusal) << c.path;
    EXPECT_EQ(RefusalText(c.refusal, c.path), c.text) << c.path;
  }
}

// Each test starts from a finished dive over two files and a link whose target lies outside the
// area, so deletions act on entries of a real result list.
class EntryDeletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dive.tree.Write("area/a.txt", "x\n");
    dive.tree.Write("area/b.txt", "x\n");
    fs::create_symlink(dive.tree.Write("outside/t.txt", "x\n"), dive.tree.Path("area/link.txt"));
    ASSERT_TRUE(dive.Prepare("x", "*.txt", dive.tree.Path("area")));
    dive.Run({{0, 1}});
  }
  // Finds the first entry with this path, relative to the area. A file's entry comes before its
  // hit lines, so the index plus one is its first hit line.
  int EntryOf(const std::string& name) const {
    const CListEntryArray& entries = dive.list.Entries();
    for (int i = 0; i < entries.Count(); ++i)
      if (entries[i].path.Path() == name) return i;
    return -1;
  }
  // Without a trash mover the file is deleted outright; with one, the mover decides whether the
  // deletion succeeds.
  CEntryDeletion Delete(const std::string& name, const CTrashMover& trash = nullptr) {
    return DeleteEntry(dive.list, EntryOf(name), dive.request.conditions, yes, trash);
  }

  testing_support::DiveHarness dive;
  std::vector<std::string> asked;
  CDeletePrompt yes = [this](const std::string& path, bool) {
    asked.push_back(path);
    return CDeleteAnswer::kYes;
  };
};

// The message is built from the heading, the link's own full path, and the reason followed by the
// link's target. No question is asked, since the answer could not change the outcome.
TEST_F(EntryDeletionTest, ALinkIsKeptWithItsReasonAndWhereItLeads) {
  CEntryDeletion link = Delete("link.txt");
  EXPECT_EQ(link.result, CDeleteResult::kRefused);
  EXPECT_EQ(link.message, "削除できません。\n" + dive.tree.Path("area/link.txt") + "\n" +
                              std::string(MessageUtf8(msg::kDeleteLink)) + dive.tree.Path("outside/t.txt"));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(fs::is_symlink(dive.tree.Path("area/link.txt")));
}

// When the mover returns false the entry is reported as failed and the file stays: there is no
// fallback to deleting it outright.
TEST_F(EntryDeletionTest, AFileGoesAfterTheQuestionAndAFailedTrashIsTold) {
  CEntryDeletion failed = Delete("a.txt", [](const std::string&) { return false; });
  EXPECT_EQ(failed.result, CDeleteResult::kFailed);
  EXPECT_EQ(failed.message, "削除できません。\n" + dive.tree.Path("area/a.txt") + "\nごみ箱に移せませんでした。");
  EXPECT_TRUE(fs::exists(dive.tree.Path("area/a.txt")));
  // A hit line deletes its file.
  CEntryDeletion deleted = DeleteEntry(dive.list, EntryOf("b.txt") + 1, dive.request.conditions, yes, nullptr);
  EXPECT_EQ(deleted.result, CDeleteResult::kDeleted);
  EXPECT_EQ(deleted.path, dive.tree.Path("area/b.txt"));
  EXPECT_EQ(deleted.message, "");
  EXPECT_FALSE(fs::exists(dive.tree.Path("area/b.txt")));
  // a.txt is listed too, so the question comes before the trash is tried. For the hit line the
  // prompt receives the path of the file that holds it.
  EXPECT_EQ(asked, (std::vector<std::string>{dive.tree.Path("area/a.txt"), dive.tree.Path("area/b.txt")}));
}

}  // namespace
