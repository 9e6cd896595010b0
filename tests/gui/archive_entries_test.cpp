// Archive members as the window lists them: the size of each, those of
// compressed single files too, and why one cannot be deleted.
#include <QAction>
#include <filesystem>

#include "kelpra/common/messages.h"
#include "kelpra/dive/result_cells.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/list_display.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

class ArchiveEntriesTest : public WindowTest {
 protected:
  // Works on copies below the test's own tree, so the fixtures stay as they are. A failed ASSERT
  // leaves only this helper, not the test calling it; the callers therefore check the entry they
  // look up before using it.
  void DiveArchives() {
    std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/";
    std::filesystem::create_directories(env.tree.Path("arc"));
    for (const char* name : {"note.txt.gz", "deflate.zip"})
      std::filesystem::copy_file(fixtures + name, env.tree.Path("arc/") + name);
    Start({"-K:line", "-P:" + env.tree.Path("arc"), "-F:*.*", "-S1", "-C1", "-D"});
    ASSERT_TRUE(DiveEnds());
    List().Rebuild(false);
  }
  // The file entry listed under name, or -1.
  int EntryOf(const std::string& name) const {
    // Hit lines are skipped because the search is for the file's own entry. The index returned
    // counts result entries, not rows of the window's list.
    const CListEntryArray& entries = app->Result().Entries();
    for (int i = 0; i < entries.Count(); ++i)
      if (!entries[i].IsHitLine() && entries[i].path.Path() == name) return i;
    return -1;
  }
  std::string SizeCell(int entry) const {
    return CellText(app->Result(), entry, CColumn::kSize, CellOptionsOf(app->Options()));
  }
};

TEST_F(ArchiveEntriesTest, AGzipMemberShowsTheSizeOfItsText) {
  DiveArchives();
  int gz = EntryOf("note.txt.gz>note.txt"), zip = EntryOf("deflate.zip>dir/sub/note.txt");
  ASSERT_GE(gz, 0);
  ASSERT_GE(zip, 0);
  // The zip member serves as the yardstick: the gzip member must show the same size.
  EXPECT_EQ(SizeCell(zip), "1990");
  EXPECT_EQ(SizeCell(gz), "1990");
}

TEST_F(ArchiveEntriesTest, DeletingAMemberSaysWhyItCannotBeDone) {
  DiveArchives();
  int member = EntryOf("note.txt.gz>note.txt");
  ASSERT_GE(member, 0);
  bool asked = false;
  // The answer would be yes, so if asked stays false the refusal came before the question, not
  // from it.
  window->askDelete = [&](const std::string&, bool) {
    asked = true;
    return CDeleteAnswer::kYes;
  };
  // Entry indexes and list items are numbered separately; ItemOf turns one into the other.
  List().SelectItem(List().View().ItemOf(member));
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "ファイルの削除") action->trigger();
  EXPECT_FALSE(asked);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "削除できません。\n" + FromName(env.tree.Path("arc/note.txt.gz>note.txt")) + "\n" +
                          FromUtf8(MessageUtf8(msg::kDeleteMember)));
  EXPECT_TRUE(std::filesystem::exists(env.tree.Path("arc/note.txt.gz")));
  EXPECT_GE(EntryOf("note.txt.gz>note.txt"), 0) << "the member stays listed";
}

}  // namespace
