// The search method dialog opened from the search dialog: it works on a
// copy that only OK hands back, its list editor adds, renames, deletes and
// moves methods, and its page's options reach the next dive and the
// settings kept across a restart.
#include "kelpra/gui/search_method_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "kelpra/gui/entry_dialog.h"
#include "kelpra/gui/find_dialog.h"
#include "kelpra/gui/string_list_editor.h"
#include "kelpra/gui/text_codec.h"
#include "tests/gui/window_fixture.h"

namespace {

using Position = CSearchMethodRecord::Position;

// Drives the search method dialog through a real search dialog and checks what ends up in the
// app's stored methods. WorkMethods plants a callback that works the method dialog in place of the
// user, then runs the command that opens it. Answer does the same one level down, for the entry
// dialog of the list editor. All of this needs a running window, which the constructor starts; the
// last test restarts it to see what was saved.
class SearchMethodDialogTest : public testing_support::WindowTest {
 protected:
  SearchMethodDialogTest() { Start(); }
  std::unique_ptr<CFindDialog> OpenFindDialog() {
    CFindDialogContext context{keywords->Language(), app->Options(), false, true};
    return std::make_unique<CFindDialog>(app->FindDialog(), context, window->Hooks(), window.get());
  }
  // Works the search method dialog of a search dialog with work, which
  // returns the dialog's result.
  void WorkMethods(CFindDialog& find, const std::function<int(CSearchMethodDialog&)>& work) {
    // The callback captures work by reference, so it is good for the MethodCommand() below and
    // must not be run after WorkMethods returns.
    find.runMethodDialog = [&](CSearchMethodDialog& dialog) {
      int result = work(dialog);
      // Returning Accepted does not itself press OK: accept() has to be called here, or the
      // dialog's copy would not be handed back.
      if (result == QDialog::Accepted) dialog.accept();
      return result;
    };
    find.MethodCommand();
  }
  // The list editor's entry dialog answered with name and the button result.
  static void Answer(CSearchMethodDialog& dialog, const QString& name, int result) {
    // name and result are captured by value because the callback stays in the list editor after
    // Answer returns. It answers each later entry dialog the same way until another one is set.
    dialog.List().runDialog = [name, result](CEntryDialog& entry) {
      entry.SetValues(name, QString());
      return result;
    };
  }
  CSearchMethodList& Methods() { return app->FindDialog().methods; }
};

TEST_F(SearchMethodDialogTest, CancelLeavesTheListAndOkTakesTheNewEntry) {
  auto find = OpenFindDialog();
  auto addEnglish = [](CSearchMethodDialog& dialog) {
    Answer(dialog, "英語", CEntryDialog::kAdd);
    dialog.List().NewCommand();
    dialog.KindTabs().setCurrentIndex(1);
    dialog.Option(Position::kWholeWord).setChecked(true);
  };
  WorkMethods(*find, [&](CSearchMethodDialog& dialog) {
    addEnglish(dialog);
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_EQ(Methods().Count(), 2u);
  EXPECT_EQ(find->MethodBox().count(), 2);
  WorkMethods(*find, [&](CSearchMethodDialog& dialog) {
    addEnglish(dialog);
    return static_cast<int>(QDialog::Accepted);
  });
  ASSERT_EQ(Methods().Count(), 3u);
  EXPECT_EQ(Methods().Name(2), ToSjis("英語"));
  // The first digit is the kind, 0 for the tab at index 1, and the fifth is the whole word box.
  // The second, ignore case, is 0 here although the first method has it set.
  EXPECT_EQ(Methods().Attributes(2), "000010000");
  EXPECT_EQ(find->MethodBox().count(), 3);
  EXPECT_EQ(find->MethodBox().currentText(), "英語");
}

TEST_F(SearchMethodDialogTest, ThePageFollowsTheChosenEntryAndShowsTheBoxesOfItsKind) {
  auto find = OpenFindDialog();
  find->MethodBox().setCurrentIndex(1);
  WorkMethods(*find, [&](CSearchMethodDialog& dialog) {
    // The dialog opens on the method chosen in the search dialog.
    EXPECT_TRUE(dialog.Option(Position::kIgnoreLineBreaks).isChecked());
    EXPECT_TRUE(dialog.Option(Position::kIgnoreWidth).isChecked());
    EXPECT_TRUE(dialog.Option(Position::kNonBreaking).isHidden());
    EXPECT_TRUE(dialog.Option(Position::kKatakanaVariants).isHidden());
    dialog.OtherIgnored().setText("・");
    dialog.List().Choose(0);
    EXPECT_FALSE(dialog.Option(Position::kIgnoreLineBreaks).isChecked());
    EXPECT_TRUE(dialog.OtherIgnored().text().isEmpty());
    dialog.KindTabs().setCurrentIndex(1);
    EXPECT_TRUE(dialog.Option(Position::kIgnoreWidth).isHidden());
    EXPECT_FALSE(dialog.Option(Position::kNonBreaking).isHidden());
    dialog.List().Choose(1);
    EXPECT_EQ(dialog.OtherIgnored().text(), "・");
    EXPECT_EQ(dialog.KindTabs().currentIndex(), 0);
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(Methods().Attributes(0), "010000000");
  // Nine digits come first and the other ignored characters follow them as Shift_JIS bytes, so the
  // text typed before Choose(0) was kept while another entry was on the page.
  EXPECT_EQ(Methods().Attributes(1).str(), ToSjis("111001010・").str());
  EXPECT_EQ(find->MethodBox().currentIndex(), 1);
}

TEST_F(SearchMethodDialogTest, RenamingMovingAndDeletingKeepTheLastEntry) {
  auto find = OpenFindDialog();
  WorkMethods(*find, [&](CSearchMethodDialog& dialog) {
    // The first method is renamed and moved down to index 1, which leaves the second one at index
    // 0 to be chosen and deleted. The attributes checked at the end are the first method's, so
    // they travelled with the name.
    Answer(dialog, "標準", CEntryDialog::kChange);
    dialog.List().ChangeCommand();
    dialog.List().MoveCommand(1);
    Answer(dialog, "", CEntryDialog::kDelete);
    dialog.List().Choose(0);
    dialog.List().ChangeCommand();
    // The last method cannot be deleted: every dive decodes one.
    bool deleteOffered = true;
    // The answer is Delete even though the button is off, so the count of 1 below shows that the
    // command itself refuses too. deleteOffered starts as true so that a button not found fails
    // the test.
    dialog.List().runDialog = [&](CEntryDialog& entry) {
      for (QPushButton* button : entry.findChildren<QPushButton*>())
        if (button->text() == "削除(&D)") deleteOffered = button->isEnabled();
      return static_cast<int>(CEntryDialog::kDelete);
    };
    dialog.List().ChangeCommand();
    EXPECT_FALSE(deleteOffered);
    return static_cast<int>(QDialog::Accepted);
  });
  ASSERT_EQ(Methods().Count(), 1u);
  EXPECT_EQ(Methods().Name(0), ToSjis("標準"));
  EXPECT_EQ(Methods().Attributes(0), "110000000");
  EXPECT_EQ(find->MethodBox().count(), 1);
}

TEST_F(SearchMethodDialogTest, AnOptionReachesTheNextDiveAndTheSettingsAfterARestart) {
  window->askForRequest = [&] {
    auto find = OpenFindDialog();
    WorkMethods(*find, [&](CSearchMethodDialog& dialog) {
      dialog.KindTabs().setCurrentIndex(1);
      dialog.Option(Position::kIgnoreCase).setChecked(false);
      dialog.OtherIgnored().setText("-");
      return static_cast<int>(QDialog::Accepted);
    });
    find->KeywordBox().setEditText("nothing");
    find->AreaBox().setEditText(QString::fromStdString(env.tree.Path("other")));
    find->accept();
    // The result is read back after accept(), so a request the dialog did not take would count as
    // no request.
    return find->result() == QDialog::Accepted;
  };
  window->DiveCommand();
  ASSERT_TRUE(DiveEnds());
  // Methods() reaches into the app, which Stop() destroys, so the decoded method is checked before
  // the restart.
  const CSearchMethodRecord& decoded = Methods().Decoded();
  EXPECT_FALSE(decoded.IsJapanese());
  EXPECT_FALSE(decoded.Flag(Position::kIgnoreCase));
  EXPECT_EQ(decoded.otherIgnored, "-");
  EXPECT_EQ(app->Result().Counters().hitLines, 1u);
  Stop();
  Start();
  EXPECT_EQ(Methods().Count(), 2u);
  EXPECT_EQ(Methods().Attributes(0), "000000000-");
}

}  // namespace
