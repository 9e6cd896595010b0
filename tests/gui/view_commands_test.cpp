// The list's commands on the result as a whole, deleting a listed file and
// the search log window.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "kelpra/dive/result_cells.h"
#include "kelpra/gui/delete_prompt_dialog.h"
#include "kelpra/gui/entry_launcher.h"
#include "kelpra/gui/search_log_dialog.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Triggers the main window's actions by their text and checks the options, the list, the status
// panes and the files on disk. A test that needs a result begins with DiveDocs, which dives the
// fixture's folder and then replaces the launcher and the trash with recorders. What they record
// is compared through started and trashed, beside the fixture's boxes. An item is a row on screen
// and an entry is an index into the result; View().EntryAt leads from the first to the second.
class ViewCommandsTest : public WindowTest {
 protected:
  // Files a test wants listed must be written before this call. The hooks are set after Start
  // because Start creates the window they belong to. A failed ASSERT here leaves this helper, not
  // the test that called it.
  void DiveDocs() {
    Start(DiveArguments());
    ASSERT_TRUE(DiveEnds());
    window->Launcher().start = [this](const CCommandLine& command) {
      started.push_back(command);
      return true;
    };
    window->Launcher().editorSources = [] { return CEditorSources{"gedit", {"GEDIT +"}, {}, {}, {}}; };
    window->moveToTrash = [this](const std::string& path) {
      trashed.push_back(path);
      return true;
    };
  }
  // The text has to match whole, half-width kana and mnemonic signs included, which is why one
  // test asks for Drag&&Drop with both ampersands. ADD_FAILURE notes the failure without ending
  // the test.
  QAction* Action(const QString& text) {
    for (QAction* action : window->findChildren<QAction*>())
      if (action->text() == text) return action;
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
  }
  // Gives the first item whose path has this ending, or -1. Folder paths end in a slash, so "sub/"
  // finds the folder. Item numbers shift when rows go or the display type changes, so look them up
  // again after such a step.
  int ItemOf(const std::string& name) {
    for (int item = 0; item < List().View().ItemCount(); ++item)
      if (app->Result().Entries()[List().View().EntryAt(item)].path.Path().ends_with(name)) return item;
    return -1;
  }
  std::string LogAsUtf8Lines() {
    std::string log = platform::Cp932ToUtf8(app->Result().Log().Text().view());
    // Each pass turns one CR LF into LF and shortens the text by a character, so the loop ends
    // when no pair is left.
    for (size_t at; (at = log.find("\r\n")) != std::string::npos;) log.replace(at, 2, "\n");
    return log;
  }

  std::vector<CCommandLine> started;
  std::vector<std::string> trashed;
  const std::string rule = std::string(63, '-') + "\n";
};

TEST_F(ViewCommandsTest, TextOutputWritesTheLogAndTheShownLinesAndOpensTheEditor) {
  DiveDocs();
  Action("テキストに出力")->trigger();
  std::string path = env.ProgramFolder() + "/_tagtxt_.txt";
  ASSERT_EQ(started, (std::vector<CCommandLine>{{"gedit", path}}));
  std::string written;
  ASSERT_TRUE(platform::ReadWholeFile(path, written));
  std::string a = env.tree.Path("docs/a.txt"), b = env.tree.Path("docs/sub/b.txt");
  ASSERT_FALSE(LogAsUtf8Lines().empty());
  EXPECT_EQ(written, LogAsUtf8Lines() + rule + a + "(2):全文検索の例\n" + a + "(3):検索と検索\n" + b + "(1):ここにも検索\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewCommandsTest, TextOutputOfClosedFoldersWritesNothingAndSaysSo) {
  DiveDocs();
  Action("フォルダへ格納")->trigger();
  Action("テキストに出力")->trigger();
  // Starts as "x" so that the empty string below must have come from reading the file: it is
  // created even when there is nothing to put in it.
  std::string written = "x";
  ASSERT_TRUE(platform::ReadWholeFile(env.ProgramFolder() + "/_tagtxt_.txt", written));
  EXPECT_EQ(written, "");
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("出力対象がありません。"));
}

TEST_F(ViewCommandsTest, ZoomChangesTheStoredFontAndWidthsAndTheHeader) {
  DiveDocs();
  List().SelectItem(ItemOf("a.txt"));
  int nameWidth = List().Header().sectionSize(1);
  Action("拡大表示")->trigger();
  // A negative lfHeight gives the character height in pixels, so -14 is the 14 pixel font checked
  // next. One zoom step is one pixel: zooming out goes back to -13.
  EXPECT_EQ(app->Options().lfHeight, -14);
  EXPECT_EQ(List().ListView().font().pixelSize(), 14);
  EXPECT_GT(List().Header().sectionSize(1), nameWidth);
  Action("縮小表示")->trigger();
  EXPECT_EQ(app->Options().lfHeight, -13);
}

TEST_F(ViewCommandsTest, TheCommandsAndTheHeaderFollowARowChosenByTheMouse) {
  DiveDocs();
  QListView& view = List().ListView();
  view.show();
  auto click = [&](int item) {
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates.
    // The rectangle is worked out at each click, so it fits the layout of that moment.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(item, 0)).center());
  };
  int line = ItemOf("a.txt") + 1;  // its first hit line
  click(line);
  EXPECT_EQ(List().SelectedItem(), line);
  for (const char* name : {"タグジャンプ", "アプリで開く", "ﾌｫﾙﾀﾞを開く", "1行コピー", "ファイルの削除"})
    EXPECT_TRUE(Action(QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_EQ(List().Layout(), HeaderLayout(List().View().Type(), CLayoutKind::kHitLine));
  click(0);  // a folder
  EXPECT_FALSE(Action("タグジャンプ")->isEnabled());
  EXPECT_FALSE(Action("1行コピー")->isEnabled());
  EXPECT_EQ(List().Layout(), HeaderLayout(List().View().Type(), CLayoutKind::kFolder));
}

TEST_F(ViewCommandsTest, TheHitsOfABinaryFileShowAsOneItemSayingSo) {
  // The length 3 is needed because the literal starts with a zero byte, where a plain C string
  // would end. Three lines hold the keyword, the second of them running on into the zero byte, yet
  // the list is to show one item.
  env.tree.Write("docs/bin.txt", platform::Utf8ToCp932("検索\n検索") + std::string("\0\1\n", 3) +
                                     platform::Utf8ToCp932("検索\n"));
  DiveDocs();
  int file = ItemOf("bin.txt");
  ASSERT_GE(file, 0);
  // EntryAt(file + 1) is the row below the file, its first hit line; the cells are read by entry,
  // not by item.
  int line = List().View().EntryAt(file + 1);
  ASSERT_TRUE(app->Result().Entries()[line].IsHitLine());
  EXPECT_EQ(CellText(app->Result(), line, CColumn::kText, {}), "binary file matches");
  EXPECT_EQ(CellText(app->Result(), line, CColumn::kLine, {}), "");
  // One item in every display type, and after closing and opening the file.
  EXPECT_TRUE(file + 2 >= List().View().ItemCount() ||
              !app->Result().Entries()[List().View().EntryAt(file + 2)].IsHitLine());
  List().SetDisplayType(CDisplayType::kList);
  int binaryItems = 0;
  for (int item = 0; item < List().View().ItemCount(); ++item)
    binaryItems += CellText(app->Result(), List().View().EntryAt(item), CColumn::kText, {}) == "binary file matches";
  EXPECT_EQ(binaryItems, 1);
  List().SetDisplayType(CDisplayType::kTree);
  // Looked up again because the two display types number their items differently.
  file = ItemOf("bin.txt");
  List().View().Close(file);
  // Opening the closed file answers 1, not 3 for the three lines with the keyword.
  EXPECT_EQ(List().View().Open(file), 1);
}

TEST_F(ViewCommandsTest, TheDeletePromptNamesAFolderAsAFolder) {
  Start();
  auto question = [&](const std::string& path) {
    CDeletePromptDialog dialog(path, false, window.get());
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    // The labels are joined, so the comparison also fails if the dialog has a second label.
    // Neither path ends in a slash, so the dialog has to learn from the disk which one is a
    // folder.
    return texts.join("|");
  };
  EXPECT_EQ(question(env.tree.Path("docs/sub")), "次のフォルダを削除しますか？");
  EXPECT_EQ(question(env.tree.Path("docs/a.txt")), "次のファイルを削除しますか？");
}

TEST_F(ViewCommandsTest, HeaderBarClearSelectionAndSwitchesFollowTheirSettings) {
  DiveDocs();
  Action("ヘッダーバー")->trigger();
  EXPECT_EQ(app->Options().HeaderBar, 0);
  EXPECT_TRUE(List().Header().isHidden());
  List().SelectItem(1);
  Action("リストの選択クリア")->trigger();
  EXPECT_EQ(List().SelectedEntry(), -1);
  EXPECT_EQ(List().Layout(), HeaderLayout(List().View().Type(), CLayoutKind::kNone));
  Action("Drag&&Drop･ｻｰﾊﾞｰ")->trigger();
  EXPECT_EQ(app->Options().fDragServer, 0);
  EXPECT_FALSE(List().ListView().dragEnabled());
  Action("漢字コード変換")->trigger();
  EXPECT_EQ(app->Options().fKftTransFileView, 0);
  EXPECT_FALSE(app->Options().IsPluginSwitchOn(6));
}

TEST_F(ViewCommandsTest, DeletingAListedFileAsksAndTouchesNothingElse) {
  DiveDocs();
  // 0 deletes the file itself instead of calling moveToTrash, so the disk can be checked and
  // trashed has to stay empty.
  app->Options().fDeleteToTrash = 0;
  std::vector<std::string> asked;
  window->askDelete = [&](const std::string& path, bool offerAll) {
    asked.push_back(path);
    EXPECT_FALSE(offerAll);
    return CDeleteAnswer::kYes;
  };
  List().SelectItem(ItemOf("a.txt") + 1);  // a hit line deletes its file
  Action("ファイルの削除")->trigger();
  EXPECT_EQ(asked, (std::vector<std::string>{env.tree.Path("docs/a.txt")}));
  EXPECT_FALSE(std::filesystem::exists(env.tree.Path("docs/a.txt")));
  EXPECT_TRUE(std::filesystem::exists(env.tree.Path("docs/sub/b.txt")));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(trashed.empty());
}

TEST_F(ViewCommandsTest, WithTheTrashSettingFilesAndFoldersGoToTheTrashAfterOneQuestion) {
  DiveDocs();
  ASSERT_EQ(app->Options().fDeleteToTrash, 1);
  std::vector<std::string> asked;
  window->askDelete = [&](const std::string& path, bool) {
    asked.push_back(path);
    return CDeleteAnswer::kYes;
  };
  List().SelectItem(ItemOf("a.txt"));
  Action("ファイルの削除")->trigger();
  // The recorder reports success without moving anything, so the folder is still on disk when its
  // turn comes. It is asked about once, not once for each file in it.
  List().SelectItem(ItemOf("sub/"));
  Action("ファイルの削除")->trigger();
  // The list shows the folder as "sub/", but the question and the trash get its path without the
  // slash.
  std::vector<std::string> expected = {env.tree.Path("docs/a.txt"), env.tree.Path("docs/sub")};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(trashed, expected);
}

TEST_F(ViewCommandsTest, TheListShowsWhatIsLeftAfterADeletion) {
  DiveDocs();
  ASSERT_EQ(window->PaneText(3).trimmed(), "3");
  app->Options().fDeleteToTrash = 0;
  window->askDelete = [](const std::string&, bool) { return CDeleteAnswer::kYes; };
  List().SelectItem(ItemOf("a.txt"));
  Action("ファイルの削除")->trigger();
  // The file, its lines and its folder, which held nothing else, are gone.
  EXPECT_EQ(ItemOf("a.txt"), -1);
  EXPECT_EQ(ItemOf("docs/"), -1);
  // Seven items were listed. docs/, a.txt and its two hit lines went; docs/sub/, b.txt and its one
  // line stay.
  ASSERT_EQ(List().View().ItemCount(), 3);
  EXPECT_EQ(List().SelectedItem(), 1);  // the item that took the deleted one's place
  EXPECT_EQ(window->PaneText(1), "  1");
  // The dive's summary made way for what is on screen now.
  EXPECT_EQ(window->PaneText(0), "1 paths - 1 files - 1 lines");
  EXPECT_EQ(window->PaneText(2), "   1");
  EXPECT_EQ(window->PaneText(3), "    1");
  app->Options().fDeleteToTrash = 1;
  // Replaces the recorder from DiveDocs with one that really removes the folder, so the disk
  // agrees with the emptied list.
  window->moveToTrash = [](const std::string& path) { return platform::RemoveTree(path); };
  List().SelectItem(ItemOf("sub/"));
  Action("ファイルの削除")->trigger();
  EXPECT_EQ(List().View().ItemCount(), 0);
  EXPECT_EQ(window->PaneText(3), "    0");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewCommandsTest, AListedLinkIsNotDeleted) {
  // The target lies outside docs, so the dive meets it through the link alone. Both must exist
  // before DiveDocs runs.
  std::string target = env.tree.Write("outside/t.txt", platform::Utf8ToCp932("検索\n"));
  std::filesystem::create_symlink(target, env.tree.Path("docs/link.txt"));
  DiveDocs();
  bool asked = false;
  window->askDelete = [&](const std::string&, bool) {
    asked = true;
    return CDeleteAnswer::kYes;
  };
  ASSERT_GE(ItemOf("link.txt"), 0);
  List().SelectItem(ItemOf("link.txt"));
  Action("ファイルの削除")->trigger();
  // The refusal comes before the question, and the message box names where the link points.
  EXPECT_FALSE(asked);
  // is_symlink looks at the link itself without following it, so this checks the link and the next
  // line its target.
  EXPECT_TRUE(std::filesystem::is_symlink(env.tree.Path("docs/link.txt")));
  EXPECT_TRUE(std::filesystem::exists(target));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("削除できません。"));
  EXPECT_TRUE(boxes[0].endsWith("ﾘﾝｸ先：" + QString::fromStdString(target))) << boxes[0].toStdString();
}

TEST_F(ViewCommandsTest, TheSearchLogWindowShowsTheDivesLog) {
  DiveDocs();
  CSearchLogDialog dialog(app->Result().Log(), List().ListView().font().family(), window.get());
  std::string shown = dialog.ShownText().toStdString();
  EXPECT_EQ(shown, LogAsUtf8Lines());
  // Finding the keyword as UTF-8 shows that the log's code page 932 bytes were decoded before they
  // were shown.
  EXPECT_NE(shown.find("検索"), std::string::npos);
  EXPECT_EQ(shown.find('\r'), std::string::npos);
}

}  // namespace
