/*
 * Edits a copy of the registered keywords and composes one search keyword on two tab pages. The
 * commands change list_ and then call Refill, which rebuilds the visible names from it; in the
 * other direction, a line picked in the list moves list_.current. Each page has its own keyword
 * box, and a page change copies the text across. The caller takes Entries and Keyword once the
 * dialog is accepted, so a cancel leaves the registered keywords as they were.
 */
#include "kelpra/gui/keyword_entry_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kelpra/common/messages.h"
#include "kelpra/gui/dialog_buttons.h"
#include "kelpra/gui/entry_dialog.h"
#include "kelpra/gui/sjis_limit_validator.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/keyword_entry.h"

namespace {

// Both boxes share this limit, since their text is copied from one to the other. A kanji takes two
// bytes in Shift_JIS, so 256 bytes hold 128 of them.
constexpr size_t kComposedKeywordBytes = 256;  // of Shift_JIS
const QString kHelperIntroduction = QStringLiteral(
    "\"キーワード関連\"のメタキャラクタはキーワード文字列同士の関連、\"キーワード内部\" "
    "のメタキャラクタは各文字列内部で使用します。");

}  // namespace

// The entries are copied, but metaChars is kept by reference and has to outlive the dialog.
CKeywordEntryDialog::CKeywordEntryDialog(const CDString& keyword, const CMetaStringArray& registered,
                                         const CMetaChars& metaChars, bool listOnly, QWidget* parent)
    : QDialog(parent), metaChars_(metaChars) {
  setWindowTitle(QStringLiteral("キーワード・エントリー"));
  list_.entries = registered.Entries();
  // -1 stands for no selection, which the commands test before they index the entries.
  list_.current = list_.entries.empty() ? -1 : 0;
  runDialog = [](CEntryDialog& dialog) { return dialog.exec(); };
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  // Each page function creates its own keyword box, so both must run before the boxes are used.
  // The currentChanged connection follows later because adding the first tab already emits that
  // signal, when box 1 does not exist yet.
  tabs_->addTab(RegisteredPage(listOnly), FromUtf8(MessageUtf8(616)));
  tabs_->addTab(HelperPage(), FromUtf8(MessageUtf8(617)));
  // With the second page disabled the dialog stays on page 0, and Keyword returns the text it was
  // given.
  tabs_->setTabEnabled(1, !listOnly);
  // Both boxes start alike; after that a switch copies one way, from box 1 - page, the one just
  // left. Going to page 1 copies box 0.
  for (QLineEdit* box : keywordBoxes_) box->setText(FromSjis(keyword.view()));
  // Both pages compose the same keyword: the page shown takes it along.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int page) { keywordBoxes_[page]->setText(keywordBoxes_[1 - page]->text()); });
  layout->addWidget(tabs_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
  Refill();
}

QWidget* CKeywordEntryDialog::RegisteredPage(bool listOnly) {
  auto* page = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(page);
  auto* listRow = new QHBoxLayout;
  names_ = new QListWidget(page);
  listRow->addWidget(names_, 1);
  auto* listButtons = new QVBoxLayout;
  auto button = [&](const QString& text, auto slot) {
    auto* b = new QPushButton(text, page);
    connect(b, &QPushButton::clicked, this, slot);
    listButtons->addWidget(b);
  };
  button(QStringLiteral("新規(&N)"), [this] { NewCommand(); });
  button(QStringLiteral("変更(&C)"), [this] { ChangeCommand(); });
  button(QStringLiteral("△"), [this] { MoveCommand(-1); });
  button(QStringLiteral("▽"), [this] { MoveCommand(1); });
  listButtons->addStretch();
  listRow->addLayout(listButtons);
  layout->addLayout(listRow);
  auto* keywordRow = new QHBoxLayout;
  keywordBoxes_[0] = new QLineEdit(page);
  keywordBoxes_[0]->setValidator(new CSjisLimitValidator(kComposedKeywordBytes, keywordBoxes_[0]));
  auto* insert = new QPushButton(QStringLiteral("↑(&I)"), page);
  keywordRow->addWidget(keywordBoxes_[0], 1);
  keywordRow->addWidget(insert);
  layout->addLayout(keywordRow);
  // In list-only mode the box is hidden, not left out, because Keyword and the constructor still
  // use it.
  keywordBoxes_[0]->setVisible(!listOnly);
  insert->setVisible(!listOnly);
  connect(insert, &QPushButton::clicked, this, &CKeywordEntryDialog::InsertReference);
  // Refill blocks this signal while it rebuilds the list.
  connect(names_, &QListWidget::currentRowChanged, this, [this](int row) { list_.current = row; });
  connect(names_, &QListWidget::itemDoubleClicked, this, [this] { ChangeCommand(); });
  return page;
}

QWidget* CKeywordEntryDialog::HelperPage() {
  auto* page = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(page);
  auto group = [&](const QString& title, const auto& buttons) {
    auto* box = new QGroupBox(title, page);
    auto* grid = new QGridLayout(box);
    int column = 0;
    for (const CHelperButton& button : buttons) {
      auto* b = new QPushButton(QString::fromUtf8(button.label), box);
      b->setObjectName(QStringLiteral("symbol%1").arg(button.slot));
      // A copy for the lambda, which runs long after the loop's reference is gone.
      int slot = button.slot;
      connect(b, &QPushButton::clicked, this, [this, slot] { SymbolPressed(slot); });
      grid->addWidget(b, 0, column++);
    }
    layout->addWidget(box);
  };
  group(QStringLiteral("ｷｰﾜｰﾄﾞ関連"), kBetweenKeywordButtons);
  group(QStringLiteral("ｷｰﾜｰﾄﾞ内部"), kInsideKeywordButtons);
  information_ = new QLabel(kHelperIntroduction, page);
  information_->setWordWrap(true);
  information_->setFrameShape(QFrame::StyledPanel);
  // Four lines are reserved from the start, so a help text up to that length does not push the
  // keyword row down.
  information_->setMinimumHeight(information_->fontMetrics().height() * 4);
  information_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(information_);
  auto* keywordRow = new QHBoxLayout;
  keywordBoxes_[1] = new QLineEdit(page);
  keywordBoxes_[1]->setValidator(new CSjisLimitValidator(kComposedKeywordBytes, keywordBoxes_[1]));
  insertCheck_ = new QCheckBox(QStringLiteral("↑(&I)"), page);
  keywordRow->addWidget(keywordBoxes_[1], 1);
  keywordRow->addWidget(insertCheck_);
  layout->addLayout(keywordRow);
  return page;
}

// Reads the box of the page shown; the other one may be out of date until the next switch.
CDString CKeywordEntryDialog::Keyword() const { return ToSjis(keywordBoxes_[tabs_->currentIndex()]->text()); }

// Clearing the list reports row -1, and the handler of currentRowChanged would store that in
// list_.current before setCurrentRow reads it. Hence the blocked signals.
void CKeywordEntryDialog::Refill() {
  names_->blockSignals(true);
  names_->clear();
  for (const CMetaStringArray::CEntry& entry : list_.entries) names_->addItem(FromSjis(entry.name.view()));
  names_->setCurrentRow(list_.current);
  names_->blockSignals(false);
}

// Checks against a scratch array filled from list_, so entries added or renamed in this dialog
// count already. ownIndex is the entry being changed, or -1 for a new one. The content is looked
// at once the name has passed; message 0 means no objection.
QString CKeywordEntryDialog::Refusal(const QString& name, const QString& content, int ownIndex) const {
  CMetaStringArray check;
  check.SetEntries(list_.entries);
  int message = check.CheckName(ToSjis(name), ownIndex);
  if (message == 0) message = check.CheckContent(ToSjis(content), metaChars_);
  return message ? FromUtf8(MessageUtf8(message)) : QString();
}

void CKeywordEntryDialog::NewCommand() {
  CEntryDialog dialog(CEntryDialog::Kind::kNew, true, this);
  dialog.SetCheck([this](const QString& name, const QString& content) { return Refusal(name, content, -1); });
  int result = runDialog(dialog);
  // Two answers create an entry, and the flag passed to Add tells them apart. After any other
  // result the list stays as it is.
  if (result != CEntryDialog::kAdd && result != CEntryDialog::kInsert) return;
  list_.Add({ToSjis(dialog.Name()), ToSjis(dialog.Content())}, result == CEntryDialog::kInsert);
  Refill();
}

void CKeywordEntryDialog::ChangeCommand() {
  if (list_.current < 0) return;
  // This refers into list_.entries, so it is read before the dialog runs and not touched after
  // Change or Remove has altered the vector.
  const CMetaStringArray::CEntry& entry = list_.entries[static_cast<size_t>(list_.current)];
  CEntryDialog dialog(CEntryDialog::Kind::kChange, true, this);
  dialog.SetValues(FromSjis(entry.name.view()), FromSjis(entry.content.view()));
  int own = list_.current;
  dialog.SetCheck([this, own](const QString& name, const QString& content) { return Refusal(name, content, own); });
  // The dialog can end in three ways: the entry is replaced, removed or, after any other result,
  // kept.
  int result = runDialog(dialog);
  if (result == CEntryDialog::kChange)
    list_.Change({ToSjis(dialog.Name()), ToSjis(dialog.Content())});
  else if (result == CEntryDialog::kDelete)
    list_.Remove();
  Refill();
}

// -1 is the upward button, 1 the downward one. Refill then selects the entry at list_.current.
void CKeywordEntryDialog::MoveCommand(int direction) {
  list_.Move(direction);
  Refill();
}

void CKeywordEntryDialog::InsertIntoKeyword(int page, const QString& text) {
  keywordBoxes_[page]->insert(text);  // replaces the selection, at the caret
  // The button pressed has taken the focus; giving it back lets the user type on.
  keywordBoxes_[page]->setFocus();
}

// Works on box 0, which shares its page with the list. Without a selection there is no entry to
// refer to.
void CKeywordEntryDialog::InsertReference() {
  if (list_.current < 0) return;
  const CDString& name = list_.entries[static_cast<size_t>(list_.current)].name;
  InsertIntoKeyword(0, FromSjis(CMetaStringArray::ReferenceText(name, metaChars_).view()));
}

// Help messages are numbered in slot order: slot 2 shows message kFirstHelpMessage + 2. Unless the
// box is checked, the symbol is explained but not inserted.
void CKeywordEntryDialog::SymbolPressed(int slot) {
  information_->setText(FromUtf8(MessageUtf8(CMetaChars::kFirstHelpMessage + slot)));
  if (insertCheck_->isChecked())
    InsertIntoKeyword(1, FromSjis(HelperInsertion(metaChars_, slot).view()));
  else
    keywordBoxes_[1]->setFocus();
}
