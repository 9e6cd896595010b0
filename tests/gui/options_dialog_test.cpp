// The options dialog: every page's values kept across a restart, the
// checks that keep a page open, and Cancel leaving the settings alone.
#include "kelpra/gui/options_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "kelpra/dive/file_scan.h"
#include "kelpra/gui/entry_dialog.h"
#include "kelpra/gui/string_list_editor.h"
#include "tests/gui/options_dialog_fixture.h"

namespace {

// The work on the dialog runs inside WorkDialog, in place of a user's session, and WorkDialog
// returns when that work is done. Checks placed after it therefore see the options as the dialog
// left them.
class OptionsDialogTest : public testing_support::OptionsDialogFixture {
 protected:
  // Values read after this have gone through the settings on disk, not merely stayed in memory.
  void Restart() {
    Stop();
    Start();
  }
};

TEST_F(OptionsDialogTest, EveryPageKeepsItsValuesAcrossARestart) {
  Start();
  // Made beforehand, because a work folder that does not exist is refused.
  std::string work = env.tree.Folder("mywork");
  WorkDialog([&](COptionsDialog& dialog) {
    // The box counts in units of 1024 bytes: 128 is stored as 131072.
    Find<QSpinBox>(dialog, "readSize")->setValue(128);
    Find<QCheckBox>(dialog, "sound")->setChecked(false);
    Find<QCheckBox>(dialog, "icon")->setChecked(true);
    Find<QLineEdit>(dialog, "excluded")->setText("*.bin;*.o");
    auto* entries = Find<CStringListEditor>(dialog, "fileEntries");
    // Stands in for the entry dialog and has to be set before NewCommand opens it. The returned
    // code names the button: kInsert puts the entry first, as the check on front() shows.
    entries->runDialog = [](CEntryDialog& entry) {
      entry.SetValues("*.md", "");
      return static_cast<int>(CEntryDialog::kInsert);
    };
    entries->NewCommand();
    // Leaving a page runs its checks, so each change of tab also shows that the values just
    // entered were accepted.
    dialog.Tabs().setCurrentIndex(1);
    Find<QCheckBox>(dialog, "folders")->setChecked(false);
    Find<QRadioButton>(dialog, "bytePosition")->setChecked(true);
    Find<QSpinBox>(dialog, "maxLines")->setValue(777);
    Find<QCheckBox>(dialog, "autoLoad")->setChecked(false);
    dialog.Tabs().setCurrentIndex(2);
    Find<QLineEdit>(dialog, "editor")->setText("/opt/My Editor/ed");
    auto* utf8 = Find<QCheckBox>(dialog, "editorUtf8");
    // Checked at first, so that clearing it is a real change and not the default read back.
    EXPECT_TRUE(utf8->isChecked());
    utf8->setChecked(false);
    auto* apps = Find<CStringListEditor>(dialog, "kickApps");
    apps->runDialog = [](CEntryDialog& entry) {
      entry.SetValues("/usr/bin/libreoffice", "");
      return static_cast<int>(CEntryDialog::kAdd);
    };
    apps->NewCommand();
    dialog.Tabs().setCurrentIndex(3);
    Find<QLineEdit>(dialog, "slot2")->setText("AND");
    dialog.Tabs().setCurrentIndex(4);
    Find<QCheckBox>(dialog, "kind0")->setChecked(false);
    Find<QLineEdit>(dialog, "workPath")->setText(QString::fromStdString(work));
    Find<QRadioButton>(dialog, "speed")->setChecked(true);
    dialog.accept();
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(app->Options().iMaxLines, 777);  // in force before the restart
  // Folders were switched off and files left on, and the open list already follows.
  EXPECT_EQ(List().View().Type(), DisplayTypeOf(false, true));
  Restart();
  const COptionRecord& options = app->Options();
  EXPECT_EQ(options.iReadSize, 128 * 1024);
  EXPECT_EQ(options.fSound, 0);
  EXPECT_EQ(options.fIcon, 1);
  EXPECT_EQ(ExcludedFiles().Text(), "*.bin;*.o");
  EXPECT_EQ(options.FindFileEnt.front(), "*.md");
  EXPECT_EQ(options.fDir, 0);
  EXPECT_EQ(options.OptDispNum, 2);
  EXPECT_EQ(options.iMaxLines, 777);
  EXPECT_EQ(options.fDefTagAuto, 0);
  EXPECT_EQ(options.Editor, "/opt/My Editor/ed");
  EXPECT_EQ(options.fEditorUtf8, 0);
  EXPECT_EQ(options.KickApps, (std::vector<std::string>{"/usr/bin/libreoffice"}));
  EXPECT_EQ(keywords->metaChars[2].text.str(), "AND");
  EXPECT_EQ(options.fFTLha, 0);
  EXPECT_EQ(options.strFTWorkPath, work);
  EXPECT_EQ(options.optFTRemain, 1);
}

TEST_F(OptionsDialogTest, ARefusedReadSizeKeepsItsTabAndCancelKeepsEverything) {
  Start();
  // A copy, so that it stays as it was while the dialog works on the options.
  COptionRecord before = app->Options();
  WorkDialog([&](COptionsDialog& dialog) {
    // A valid change on the same page gives Cancel something to throw away.
    Find<QCheckBox>(dialog, "sound")->setChecked(!before.fSound);
    Find<QSpinBox>(dialog, "readSize")->setValue(501);
    dialog.Tabs().setCurrentIndex(1);
    // The page with the bad value comes back to the front: 501 is one above the range.
    EXPECT_EQ(dialog.Tabs().currentIndex(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open
    Find<QSpinBox>(dialog, "readSize")->setValue(0);
    dialog.Tabs().setCurrentIndex(2);
    EXPECT_EQ(dialog.Tabs().currentIndex(), 0);
    // 500 is the upper end and still allowed, so this change of tab goes through without a
    // message.
    Find<QSpinBox>(dialog, "readSize")->setValue(500);
    dialog.Tabs().setCurrentIndex(1);
    EXPECT_EQ(dialog.Tabs().currentIndex(), 1);
    dialog.reject();
  });
  // One message for leaving the tab with 501, one for accepting with 501 and one for leaving with
  // 0.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "1 から 500 までの整数を入力して下さい。");
  EXPECT_EQ(app->Options().fSound, before.fSound);
  EXPECT_EQ(app->Options().iReadSize, before.iReadSize);
}

TEST_F(OptionsDialogTest, AMissingWorkFolderAndAnEmptySymbolAreRefused) {
  Start();
  WorkDialog([&](COptionsDialog& dialog) {
    dialog.Tabs().setCurrentIndex(3);
    Find<QLineEdit>(dialog, "slot1")->setText("");
    dialog.Tabs().setCurrentIndex(4);
    EXPECT_EQ(dialog.Tabs().currentIndex(), 3);
    // The symbol has to be filled again before the page can be left for the work folder.
    Find<QLineEdit>(dialog, "slot1")->setText("*");
    dialog.Tabs().setCurrentIndex(4);
    Find<QLineEdit>(dialog, "workPath")->setText(QString::fromStdString(env.tree.Path("gone")));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.reject();
  });
  // One for the empty symbol at the change of tab, one for the missing folder at accept.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "文字を入力して下さい");
  EXPECT_TRUE(messages[1].startsWith("指定したﾌｫﾙﾀﾞが見つかりません。"));
  EXPECT_NE(app->Options().strFTWorkPath, env.tree.Path("gone"));
}

TEST_F(OptionsDialogTest, ChoosingHidemaruSuggestsCountingCr) {
  Start();
  WorkDialog([&](COptionsDialog& dialog) {
    dialog.Tabs().setCurrentIndex(2);
    auto* editor = Find<QLineEdit>(dialog, "editor");
    auto* cr = Find<QCheckBox>(dialog, "crIsNewLine");
    editor->clear();
    // Typed key by key, so the suggestion is worked out anew as the text grows.
    QTest::keyClicks(editor, "/opt/hidemaru");
    EXPECT_TRUE(cr->isChecked());
    // The text now ends in gedit but still contains hidemaru further up, and the tick stays.
    QTest::keyClicks(editor, "x/../gedit");
    EXPECT_TRUE(cr->isChecked());
    editor->clear();
    QTest::keyClicks(editor, "gedit");
    // With hidemaru gone from the text, the suggestion is withdrawn.
    EXPECT_FALSE(cr->isChecked());
    dialog.reject();
  });
}

}  // namespace
