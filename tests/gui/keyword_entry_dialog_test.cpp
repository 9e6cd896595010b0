// The keyword entry dialog: inserting references and symbols into the
// keyword, editing the registered keywords with their checks, and what
// OK and Cancel keep.
#include "kelpra/gui/keyword_entry_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "kelpra/common/messages.h"
#include "kelpra/gui/entry_dialog.h"
#include "kelpra/gui/text_codec.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Rows 0 (色) and 1 (形) in this order; the tests select entries by these row numbers.
CMetaStringArray Registered() {
  CMetaStringArray registered;
  registered.Add(ToSjis("色"), ToSjis("赤 || 青"));
  registered.Add(ToSjis("形"), ToSjis("丸"));
  return registered;
}

// Compares the full caption, mnemonic included, as in 追加(&E). ASSERT macros only work in functions
// returning void, so a missing button is recorded with ADD_FAILURE and null is returned.
QPushButton* ButtonOf(QDialog& dialog, const QString& text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

TEST(KeywordEntryDialog, TheArrowInsertsTheSelectedReferenceAtTheCaret) {
  CMetaChars symbols;
  CKeywordEntryDialog dialog(ToSjis("甲 && 乙"), Registered(), symbols, false, nullptr);
  QLineEdit& box = dialog.KeywordBox(0);
  // The caret stands after 甲 and row 1 is 形, so [[形]] lands between 甲 and the space.
  box.setCursorPosition(1);
  dialog.Names().setCurrentRow(1);
  dialog.InsertReference();
  EXPECT_EQ(box.text(), "甲[[形]] && 乙");
  // Now 甲 is selected, and the reference takes its place instead of being inserted beside it.
  box.setSelection(0, 1);
  dialog.Names().setCurrentRow(0);
  dialog.InsertReference();
  EXPECT_EQ(box.text(), "[[色]][[形]] && 乙");
  EXPECT_EQ(dialog.Keyword(), ToSjis("[[色]][[形]] && 乙"));
}

TEST(KeywordEntryDialog, SymbolButtonsExplainAndInsertOnlyWhenTicked) {
  CMetaChars symbols;
  CKeywordEntryDialog dialog(ToSjis("甲"), Registered(), symbols, false, nullptr);
  dialog.Tabs().setCurrentIndex(1);
  QLineEdit& box = dialog.KeywordBox(1);
  EXPECT_EQ(box.text(), "甲");
  EXPECT_TRUE(dialog.Information().text().startsWith("\"キーワード関連\"のメタキャラクタ"));
  box.setCursorPosition(1);
  dialog.findChild<QPushButton*>("symbol2")->click();
  // The explanations tested here are message 600 plus the button's number: symbol2 shows 602 and
  // symbol0 shows 600.
  EXPECT_EQ(dialog.Information().text(), FromUtf8(MessageUtf8(602)));
  EXPECT_EQ(box.text(), "甲");
  dialog.InsertCheck().setChecked(true);
  dialog.findChild<QPushButton*>("symbol2")->click();
  EXPECT_EQ(box.text(), "甲 && ");
  // The caret follows each insertion, so the ? lands after the && and its space.
  dialog.findChild<QPushButton*>("symbol0")->click();
  EXPECT_EQ(box.text(), "甲 && ?");
  EXPECT_EQ(dialog.Information().text(), FromUtf8(MessageUtf8(600)));
  // The other page takes the keyword along.
  dialog.Tabs().setCurrentIndex(0);
  EXPECT_EQ(dialog.KeywordBox(0).text(), "甲 && ?");
}

TEST(KeywordEntryDialog, ANewEntryMustHaveAFreshNameAndAContent) {
  CMetaChars symbols;
  CKeywordEntryDialog dialog(CDString(), Registered(), symbols, false, nullptr);
  std::vector<QString> messages;
  // The hook works the entry dialog, and its return value tells NewCommand whether to take the
  // entry. A name already registered gives message 648 and an empty content 649, and in both cases
  // the dialog stays open for the next try.
  dialog.runDialog = [&](CEntryDialog& entry) {
    entry.showMessage = [&](const QString& text) { messages.push_back(text); };
    entry.SetValues("色", "黒");
    ButtonOf(entry, "追加(&E)")->click();
    entry.SetValues("線", "");
    ButtonOf(entry, "追加(&E)")->click();
    entry.SetValues("線", "細 || 太");
    // 挿入 puts the entry at the selected row 1, which moves 形 to row 2.
    ButtonOf(entry, "挿入(&I)")->click();
    return entry.result();
  };
  dialog.Names().setCurrentRow(1);
  dialog.NewCommand();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], FromUtf8(MessageUtf8(648)));
  EXPECT_EQ(messages[1], FromUtf8(MessageUtf8(649)));
  ASSERT_EQ(dialog.Entries().size(), 3u);
  EXPECT_EQ(dialog.Entries()[1].name, ToSjis("線"));
  EXPECT_EQ(dialog.Entries()[1].content, ToSjis("細 || 太"));
  // Its own name is no duplicate when changing it; the list moves with it.
  dialog.runDialog = [&](CEntryDialog& entry) {
    entry.SetValues("線", "点");
    ButtonOf(entry, "変更(&C)")->click();
    return entry.result();
  };
  dialog.ChangeCommand();
  EXPECT_EQ(dialog.Entries()[1].content, ToSjis("点"));
  dialog.MoveCommand(-1);
  EXPECT_EQ(dialog.Entries()[0].name, ToSjis("線"));
  EXPECT_EQ(dialog.Names().currentRow(), 0);
}

class KeywordMenuTest : public WindowTest {};

TEST_F(KeywordMenuTest, TheMenuEditsOnlyTheListAndCancelKeepsIt) {
  Start();
  std::vector<CMetaStringArray::CEntry> before = keywords->registered.Entries();
  auto addLine = [](CKeywordEntryDialog& dialog, bool ok) {
    // From the menu there is no keyword to edit, so the second tab is off and the box hidden.
    // isHidden is asked because isVisible would be false in any dialog not yet shown.
    EXPECT_FALSE(dialog.Tabs().isTabEnabled(1));
    EXPECT_TRUE(dialog.KeywordBox(0).isHidden());
    dialog.runDialog = [](CEntryDialog& entry) {
      entry.SetValues("線", "細 || 太");
      ButtonOf(entry, "追加(&E)")->click();
      return entry.result();
    };
    dialog.NewCommand();
    return ok ? QDialog::Accepted : QDialog::Rejected;
  };
  window->runKeywordDialog = [&](CKeywordEntryDialog& dialog) { return addLine(dialog, false); };
  window->KeywordDialogCommand();
  // The dialog took the new entry into its own list and then returned Rejected, so the registered
  // one keeps its size.
  EXPECT_EQ(keywords->registered.Entries().size(), before.size());
  window->runKeywordDialog = [&](CKeywordEntryDialog& dialog) { return addLine(dialog, true); };
  window->KeywordDialogCommand();
  ASSERT_EQ(keywords->registered.Entries().size(), before.size() + 1);
  // Stopping and starting again makes the list come from storage, which shows that the accepted
  // entry was saved.
  Stop();
  Start();
  ASSERT_EQ(keywords->registered.Entries().size(), before.size() + 1);
  EXPECT_EQ(keywords->registered.Entries().back().name, ToSjis("線"));
}

}  // namespace
