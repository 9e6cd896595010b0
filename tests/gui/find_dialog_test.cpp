/*
 * Fills in and accepts the search dialog, its folder and area dialogs and the file condition
 * dialog, then compares the result, the message texts gathered in boxes and the state behind
 * app->FindDialog(). The search dialog is not run with exec: a test calls accept on the object
 * itself and goes on at once. The state outlives each dialog, so a second one opened over it shows
 * what the first one kept. The completion tests further down need a shown and focused window,
 * because they work with real key events and popups.
 */
#include "kelpra/gui/find_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "kelpra/gui/file_spec_dialog.h"
#include "kelpra/gui/folder_setting_dialog.h"
#include "tests/gui/window_fixture.h"

namespace {

class FindDialogTest : public testing_support::WindowTest {
 protected:
  // Starting in the constructor makes app, keywords and window ready before SetUp runs, so
  // CompletionTest can override SetUp and use State() without calling a base version.
  FindDialogTest() { Start(); }
  std::unique_ptr<CFindDialog> Open() {
    CFindDialogContext context{keywords->Language(), app->Options(), false, true};
    return std::make_unique<CFindDialog>(app->FindDialog(), context, window->Hooks(), window.get());
  }
  CFindDlgState& State() { return app->FindDialog(); }
};

TEST_F(FindDialogTest, AValidRequestGoesToTheHeadOfTheHistories) {
  auto dialog = Open();
  dialog->KeywordBox().setEditText("全文");
  dialog->TypesBox().setEditText("");
  dialog->AreaBox().setEditText(QString::fromStdString(env.tree.Path("docs")));
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(State().request.fileTypes.Text(), "*.*");  // empty file types dive with every file
  EXPECT_EQ(State().keywords.Head(), platform::Utf8ToCp932("全文"));
  EXPECT_EQ(State().fileTypes.Head(), "*.*");
  EXPECT_EQ(State().areas.Head(), env.tree.Path("docs"));
  // The next opening shows the histories in the lists.
  auto again = Open();
  EXPECT_EQ(again->KeywordBox().itemText(0), "全文");
  EXPECT_EQ(again->KeywordBox().currentText(), "全文");
}

TEST_F(FindDialogTest, TheIndexBoxGoesIntoTheRequestAndShowsAgain) {
  // The order matters: the round with false opens with the tick left by the round with true, so it
  // also shows that unticking overwrites a stored 1.
  for (bool on : {true, false}) {
    auto dialog = Open();
    dialog->IndexBox().setChecked(on);
    dialog->KeywordBox().setEditText("全文");
    dialog->AreaBox().setEditText(QString::fromStdString(env.tree.Path("docs")));
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(State().request.indexed, on ? 1 : 0);
    EXPECT_EQ(Open()->IndexBox().isChecked(), on);
  }
}

TEST_F(FindDialogTest, AMissingFolderOfTheAreaIsSelectedAndTheDialogStays) {
  auto dialog = Open();
  dialog->KeywordBox().setEditText("key");
  QString missing = QString::fromStdString(env.tree.Path("nothere"));
  // The area is a list separated by semicolons. With an existing folder first and the missing one
  // second, selecting exactly the second shows that the refusal marks the failing entry and not
  // the whole text.
  dialog->AreaBox().setEditText(QString::fromStdString(env.tree.Path("docs")) + ";" + missing);
  dialog->accept();
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("指定したﾌｫﾙﾀﾞが見つかりません。"));
  EXPECT_EQ(dialog->AreaBox().lineEdit()->selectedText(), missing);
  EXPECT_NE(State().keywords.Head(), "key");
}

// Both the open parenthesis and the folder are wrong here. A single message that is not the one
// about folders shows that the expression is checked first and that the checking stops there.
TEST_F(FindDialogTest, AFaultyExpressionIsRefusedBeforeTheFolders) {
  auto dialog = Open();
  dialog->ExpressionBox().setChecked(true);
  dialog->KeywordBox().setEditText("(abc");
  dialog->AreaBox().setEditText(QString::fromStdString(env.tree.Path("nothere")));
  dialog->accept();
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0].startsWith("指定したﾌｫﾙﾀﾞ")) << boxes[0].toStdString();
}

TEST_F(FindDialogTest, AKeywordWithoutAShiftJisFormIsRefused) {
  auto dialog = Open();
  dialog->KeywordBox().setEditText("🐬");
  dialog->AreaBox().setEditText(QString::fromStdString(env.tree.Path("docs")));
  dialog->accept();
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FindDialogTest, ARegisteredKeywordAloneTicksExpressionModeWhichThenStays) {
  auto dialog = Open();
  // Cleared by hand so that the tick seen next can come from the bracketed name alone; removing
  // the brackets afterwards does not take it back.
  dialog->ExpressionBox().setChecked(false);
  dialog->KeywordBox().setEditText("[[date]]");
  EXPECT_TRUE(dialog->ExpressionBox().isChecked());
  dialog->KeywordBox().setEditText("date");
  EXPECT_TRUE(dialog->ExpressionBox().isChecked());
}

TEST_F(FindDialogTest, TheKeywordBoxHolds255ShiftJisBytesAsTheUserTypesAndPastes) {
  auto dialog = Open();
  QLineEdit& box = *dialog->KeywordBox().lineEdit();
  box.clear();
  box.insert(QString(127, QChar(0x691C)));  // 検: 254 bytes
  EXPECT_EQ(box.text().size(), 127);
  // 254 bytes are in use, so a brings the text to 255 and b, which would make 256, is dropped.
  QTest::keyClicks(&box, "ab");
  EXPECT_EQ(box.text(), QString(127, QChar(0x691C)) + "a");
  // A pasted 300 bytes are cut to 255, whole characters only.
  box.clear();
  // Kanji count two bytes and x one: 100 kanji take 200 of the 255 bytes, which leaves room for 55
  // of the 100 x.
  QApplication::clipboard()->setText(QString(100, QChar(0x5B57)) + QString(100, 'x'));
  box.paste();
  EXPECT_EQ(box.text(), QString(100, QChar(0x5B57)) + QString(55, 'x'));
  box.setCursorPosition(1);
  box.paste();
  EXPECT_EQ(box.text(), QString(100, QChar(0x5B57)) + QString(55, 'x'));
  box.setSelection(0, 2);  // two kanji give room for four bytes
  // The clipboard is cut to the four freed bytes, its first two kanji, which equal the two
  // replaced; the text therefore ends up the same as before.
  box.paste();
  EXPECT_EQ(box.text(), QString(100, QChar(0x5B57)) + QString(55, 'x'));
  dialog->AreaBox().setEditText(QString::fromStdString(env.tree.Path("docs")));
  dialog->accept();
  EXPECT_EQ(State().texts.keyword.size(), 255u);
}

TEST_F(FindDialogTest, AFolderChosenWithCtrlIsAddedToTheArea) {
  auto dialog = Open();
  QString docs = QString::fromStdString(env.tree.Path("docs"));
  QString other = QString::fromStdString(env.tree.Path("other"));
  dialog->AreaBox().setEditText(docs);
  // The flag stands for Ctrl: true appends after a semicolon, false replaces the whole text. The
  // slash at the end is dropped, so docs plus other/ gives docs;other.
  dialog->TakeFolder(other + "/", true);
  EXPECT_EQ(dialog->AreaBox().currentText(), docs + ";" + other);
  dialog->TakeFolder(docs, false);
  EXPECT_EQ(dialog->AreaBox().currentText(), docs);
}

// The "Folder" button browses for a folder; "Area" opens the area dialog
// with its narrowing box. Each dialog is named after its button.
TEST_F(FindDialogTest, TheFolderAndAreaButtonsOpenTheDialogsNamedAfterThem) {
  auto dialog = Open();
  dialog->show();
  struct Case {
    const char* button;
    const char* titleStart;
    bool hasNarrowingBox;
  };
  for (Case c : {Case{"F&older", "フォルダ選択", false}, Case{"A&rea", "エリア設定", true}}) {
    QPushButton* button = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == c.button) button = b;
    ASSERT_NE(button, nullptr) << c.button;
    QString title;
    bool narrowingBox = false;
    // Queued before the click because click() does not return while the modal dialog is open. The
    // timer fires inside that dialog's own event loop, reads the title and the check boxes, and
    // calls reject to let click() return; the locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
      QDialog* opened = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!opened || opened == dialog.get()) return;
      title = opened->windowTitle();
      for (QCheckBox* box : opened->findChildren<QCheckBox*>()) narrowingBox |= box->text() == "絞り込み検索";
      opened->reject();
    });
    button->click();
    EXPECT_TRUE(title.startsWith(c.titleStart)) << c.button << ": " << title.toStdString();
    EXPECT_EQ(narrowingBox, c.hasNarrowingBox) << c.button;
  }
}

TEST_F(FindDialogTest, TheAreaDialogsFolderFieldShowsAUsualPathWhole) {
  const QString path = "/home/user/Documents/projects/2026/meeting-notes";
  CFolderSettingDialog area(path, false, false, window.get());
  // Showing the dialog runs its layout; before that, width() would not be the width the user sees.
  area.show();
  const QLineEdit& field = area.FolderField();
  EXPECT_GE(field.width(), field.fontMetrics().horizontalAdvance(path) + 12);
}

TEST_F(FindDialogTest, TheFileConditionDialogChecksAndCancelKeepsTheRecord) {
  CFileCondition& record = State().request.conditions;
  int other = record.other;
  {
    CFileSpecDialog conditions(record, window->Hooks(), window.get());
    for (int bit : {kKindSystem, kKindHidden, kKindProgram, kKindDocument, kKindOther})
      conditions.KindBox(bit).setChecked(false);
    conditions.accept();
    EXPECT_NE(conditions.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "検索対象を、一つ以上指定して下さい。");
    conditions.reject();
  }
  EXPECT_EQ(record.other, other);
  {
    CFileSpecDialog conditions(record, window->Hooks(), window.get());
    conditions.DateButton(CDateCondition::kAny).click();
    conditions.FromDate().setText("2099/01/01");
    conditions.accept();
    EXPECT_NE(conditions.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "指定開始時間が、現在時間より大きすぎます");
    // The refused dialog stays usable: with today chosen, the 2099 typed into the start field no
    // longer blocks accept.
    conditions.DateButton(CDateCondition::kToday).click();
    conditions.accept();
    EXPECT_EQ(conditions.result(), QDialog::Accepted);
  }
  EXPECT_EQ(record.dateCondition, CDateCondition::kToday);
  EXPECT_GT(record.dateTo, record.dateFrom);
}

TEST_F(FindDialogTest, TheOpenDocumentCaptionsAreSpelledRight) {
  CFileSpecDialog conditions(State().request.conditions, window->Hooks(), window.get());
  QStringList captions;
  for (QCheckBox* box : conditions.findChildren<QCheckBox*>())
    if (box->text().contains("documen")) captions << box->text();
  EXPECT_EQ(captions.filter("documents (.od").size(), 4) << captions.join(", ").toStdString();
  EXPECT_TRUE(captions.filter("documemts").isEmpty());
}

// HTML pages are read as raw lines unless the user switches the conversion
// on; its box is there to do it.
TEST_F(FindDialogTest, TheHtmlDocumentBoxIsShownAndSwitchesTheConversion) {
  CFileCondition& record = State().request.conditions;
  const int row = DocumentKindRow("html");
  // Checked before the casts to size_t, where a negative row would turn into a huge index.
  ASSERT_GE(row, 0);
  EXPECT_EQ(record.documentSwitches[static_cast<size_t>(row)], 0);
  CFileSpecDialog conditions(record, window->Hooks(), window.get());
  conditions.show();
  QCheckBox& html = conditions.DocumentBox(row);
  EXPECT_TRUE(html.isVisible());
  EXPECT_EQ(html.text(), "HTML (.html/mht)");
  html.setChecked(true);
  conditions.accept();
  EXPECT_EQ(record.documentSwitches[static_cast<size_t>(row)], 1);
}

// A box completes from its history in a list below it: the typed text stays
// as typed, and Enter, in the box or in the open list, dives what the box
// shows.
class CompletionTest : public FindDialogTest {
 protected:
  void SetUp() override {
    // The histories are filled before Open, since a dialog shows them as they are when it opens.
    // docs/sub begins with the docs that the tests type, so it is offered as a completion.
    State().areas.PutAtHead(env.tree.Path("docs/sub"));
    State().keywords.PutAtHead(platform::Utf8ToCp932("全文検索"));
    dialog = Open();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->AreaBox().setEditText("");
    dialog->AreaBox().setFocus();
    // Focus arrives through the event loop, so it is waited for, up to two seconds. A failed
    // ASSERT in SetUp keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->AreaBox().lineEdit()->hasFocus(); }, 2000));
  }
  QAbstractItemView* Popup(QComboBox& box) { return box.lineEdit()->completer()->popup(); }
  std::unique_ptr<CFindDialog> dialog;
};

TEST_F(CompletionTest, TypingKeepsTheTextAsTypedAndOffersTheHistoryInAList) {
  QString typed = QString::fromStdString(env.tree.Path("docs"));
  // Single key events are needed, as a QCompleter reacts to edits by the user and not to
  // setEditText.
  QTest::keyClicks(dialog->AreaBox().lineEdit(), typed);
  EXPECT_EQ(dialog->AreaBox().currentText(), typed);
  // Inline completion would leave the added rest selected; an empty selection shows that only the
  // list completes.
  EXPECT_EQ(dialog->AreaBox().lineEdit()->selectedText(), "");
  QAbstractItemView* popup = Popup(dialog->AreaBox());
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
  ASSERT_EQ(popup->model()->rowCount(), 1);
  EXPECT_EQ(popup->model()->index(0, 0).data().toString(), QString::fromStdString(env.tree.Path("docs/sub")));
  // Enter while the list is open dives the typed folder, not the entry.
  QTest::keyClick(popup, Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(State().areas.Head(), env.tree.Path("docs"));
}

TEST_F(CompletionTest, AnEntryChosenInTheListIsWhatEnterDives) {
  QTest::keyClicks(dialog->AreaBox().lineEdit(), QString::fromStdString(env.tree.Path("docs/s")));
  QAbstractItemView* popup = Popup(dialog->AreaBox());
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
  // Down moves to the entry in the list, whose text replaces docs/s in the box before Enter is
  // pressed.
  QTest::keyClick(popup, Qt::Key_Down);
  EXPECT_EQ(dialog->AreaBox().currentText(), QString::fromStdString(env.tree.Path("docs/sub")));
  // Key_Enter is the keypad's key; the test above sends Key_Return, so both are covered.
  QTest::keyClick(popup, Qt::Key_Enter);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(State().areas.Head(), env.tree.Path("docs/sub"));
}

TEST_F(CompletionTest, TheKeywordBoxCompletesInAListToo) {
  dialog->KeywordBox().setEditText("");
  dialog->KeywordBox().setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->KeywordBox().lineEdit()->hasFocus(); }, 2000));
  // Japanese comes through the input method.
  QInputMethodEvent typed;
  // A commit string delivers finished text in one event; 全文 is the start of 全文検索, which SetUp put
  // in the history.
  typed.setCommitString("全文");
  QApplication::sendEvent(dialog->KeywordBox().lineEdit(), &typed);
  EXPECT_EQ(dialog->KeywordBox().currentText(), "全文");
  EXPECT_EQ(dialog->KeywordBox().lineEdit()->selectedText(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Popup(dialog->KeywordBox())->isVisible(); }, 2000));
}

}  // namespace
