/*
 * Builds the search dialog over a state owned by the caller and writes the controls back into it
 * when the user dives. The constructor fills the controls from the state and connects them; the
 * list arrows, the keyword entry, the folder browser and the area dialog then only change the text
 * of a box. The file conditions and the method list are handed to their own dialogs straight from
 * the state. accept copies the boxes and switches into the state, has it checked, and either
 * closes or goes through Refuse, which leaves the dialog open at the offending box.
 */
#include "kelpra/gui/find_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "kelpra/common/messages.h"
#include "kelpra/gui/file_spec_dialog.h"
#include "kelpra/gui/folder_setting_dialog.h"
#include "kelpra/gui/gui_hooks.h"
#include "kelpra/gui/history_box.h"
#include "kelpra/gui/search_method_dialog.h"
#include "kelpra/gui/sjis_limit_validator.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/keywords/meta_string_array.h"
#include "kelpra/shell/dive_validation.h"
#include "kelpra/shell/find_dialog_rules.h"
#include "kelpra/shell/option_record.h"

namespace {

QToolButton* ListButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(Qt::DownArrow);
  return button;
}

}  // namespace

// The state is held by reference and must outlive the dialog. The context is copied, but its
// options member stays a reference, so the option record must outlive the dialog too.
CFindDialog::CFindDialog(CFindDlgState& state, const CFindDialogContext& context, CGuiHooks& hooks, QWidget* parent)
    : QDialog(parent), state_(state), context_(context), hooks_(hooks) {
  setWindowTitle(QStringLiteral("ダイビング"));
  // Enter in a box's completion list dives, as it does in the box.
  auto enter = [this] { accept(); };
  auto* grid = new QGridLayout(this);
  const CDiveRequest& request = state.request;

  keyword_ = HistoryBox(this, state.keywords, true, FromSjis(state.texts.keyword.view()), enter);
  keyword_->setInputMethodHints(Qt::ImhNone);
  keyword_->setValidator(new CSjisLimitValidator(kKeywordBoxBytes, keyword_));
  auto* keywordLabel = new QLabel(QStringLiteral("ｷｰﾜｰﾄﾞ(&K):"), this);
  keywordLabel->setBuddy(keyword_);
  auto* registeredKeywords = ListButton(this);
  grid->addWidget(keywordLabel, 0, 0);
  grid->addWidget(keyword_, 0, 1);
  grid->addWidget(registeredKeywords, 0, 2);

  method_ = new QComboBox(this);
  // FillMethods takes the current index from the list's selection, so the request's method has to
  // be selected first.
  state.methods.Select(request.searchMethod);
  FillMethods();
  auto* methodButton = new QPushButton(QStringLiteral("&Method..."), this);
  // MethodCommand calls this without testing it, and an empty std::function would throw.
  runMethodDialog = [](CSearchMethodDialog& dialog) { return dialog.exec(); };
  connect(methodButton, &QPushButton::clicked, this, &CFindDialog::MethodCommand);
  auto* keyButton = new QPushButton(QStringLiteral("K&ey..."), this);
  // editKeyword may be empty; the click handler below relies on the disabled button and does not
  // test it again.
  keyButton->setEnabled(static_cast<bool>(context_.editKeyword));
  connect(keyButton, &QPushButton::clicked, this, [this] {
    // The entry dialog works on a copy, so the box keeps its text unless the keyword is confirmed.
    CDString keyword = ToSjis(keyword_->currentText());
    if (!context_.editKeyword(keyword)) return;
    keyword_->setEditText(FromSjis(keyword.view()));
    keyword_->lineEdit()->selectAll();
    keyword_->setFocus();
  });
  auto* methodRow = new QHBoxLayout;
  methodRow->addWidget(method_, 1);
  methodRow->addWidget(methodButton);
  methodRow->addWidget(keyButton);
  grid->addLayout(methodRow, 1, 1);

  types_ = HistoryBox(this, state.fileTypes, false, FromName(state.texts.fileTypes), enter);
  auto* typesLabel = new QLabel(QStringLiteral("ﾌｧｲﾙﾀｲﾌﾟ(&T):"), this);
  typesLabel->setBuddy(types_);
  auto* registeredTypes = ListButton(this);
  grid->addWidget(typesLabel, 2, 0);
  grid->addWidget(types_, 2, 1);
  grid->addWidget(registeredTypes, 2, 2);
  archives_ = new QCheckBox(QStringLiteral("圧縮ﾌｧｲﾙ内検索(&C)"), this);
  archives_->setChecked(request.archives);
  // Disabling leaves the tick alone, so accept still carries the request's archive setting through
  // when no archive kind can be read.
  archives_->setEnabled(context.archivesAvailable);
  auto* typeButton = new QPushButton(QStringLiteral("T&ype"), this);
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(archives_);
  typeRow->addStretch(1);
  typeRow->addWidget(typeButton);
  grid->addLayout(typeRow, 3, 1);

  area_ = HistoryBox(this, state.areas, false, FromName(state.texts.area), enter);
  auto* areaLabel = new QLabel(QStringLiteral("ｴﾘｱ(&A):"), this);
  areaLabel->setBuddy(area_);
  grid->addWidget(areaLabel, 4, 0);
  grid->addWidget(area_, 4, 1);
  subFolders_ = new QCheckBox(QStringLiteral("ｻﾌﾞﾌｫﾙﾀﾞ(&S)"), this);
  subFolders_->setChecked(request.subFolders);
  auto* folderButton = new QPushButton(QStringLiteral("F&older"), this);
  auto* areaButton = new QPushButton(QStringLiteral("A&rea"), this);
  auto* areaRow = new QHBoxLayout;
  areaRow->addWidget(subFolders_);
  areaRow->addStretch(1);
  areaRow->addWidget(folderButton);
  areaRow->addWidget(areaButton);
  grid->addLayout(areaRow, 5, 1);

  expression_ = new QCheckBox(QStringLiteral("正規表現(&H)"), this);
  expression_->setChecked(request.expressionMode);
  auto* dive = new QPushButton(QStringLiteral("&Dive!"), this);
  // The default button is what makes Enter in a box dive.
  dive->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  // Dives through the index when every folder of the area lies in it.
  indexed_ = new QCheckBox(QStringLiteral("インデックスを使う"), this);
  indexed_->setChecked(request.indexed);
  auto* bottomRow = new QHBoxLayout;
  bottomRow->addWidget(expression_);
  bottomRow->addWidget(indexed_);
  bottomRow->addStretch(1);
  bottomRow->addWidget(dive);
  bottomRow->addWidget(cancel);
  grid->addLayout(bottomRow, 6, 0, 1, 3);

  // QDialog::accept is virtual, so this click runs CFindDialog::accept with its checks.
  connect(dive, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected only now: expression_ exists, and putting the initial keyword into the box has not
  // ticked it.
  connect(keyword_, &QComboBox::editTextChanged, this, &CFindDialog::FollowKeyword);
  connect(registeredKeywords, &QToolButton::clicked, this, [this] {
    QStringList items;
    for (const auto& entry : context_.language.registered.Entries())
      items << FromSjis(CMetaStringArray::ReferenceText(entry.name, context_.language.metaChars).view());
    ShowRegistered(*keyword_, items);
  });
  connect(registeredTypes, &QToolButton::clicked, this, [this] {
    QStringList items;
    for (const std::string& types : context_.options.FindFileEnt) items << FromName(types);
    ShowRegistered(*types_, items);
  });
  connect(typeButton, &QPushButton::clicked, this, [this] {
    // The dialog gets the request's own conditions by reference, so nothing is copied back here
    // and accept leaves them alone.
    CFileSpecDialog conditions(state_.request.conditions, hooks_, this);
    conditions.exec();
  });
  connect(folderButton, &QPushButton::clicked, this, &CFindDialog::BrowseFolder);
  connect(areaButton, &QPushButton::clicked, this, &CFindDialog::ChooseArea);
  keyword_->setFocus();
  keyword_->lineEdit()->selectAll();
}

void CFindDialog::FillMethods() {
  const CSearchMethodList& methods = state_.methods;
  method_->clear();
  for (size_t i = 0; i < methods.Count(); ++i) method_->addItem(FromSjis(methods.Name(i).view()));
  // Clearing and refilling the box changes its current index, so the selection is restored last.
  method_->setCurrentIndex(methods.Selection());
}

void CFindDialog::MethodCommand() {
  // The box does not report its changes to the list; without this the dialog would open on an
  // earlier choice. The refill below runs however the dialog was closed.
  state_.methods.Select(method_->currentIndex());
  CSearchMethodDialog dialog(state_.methods, this);
  runMethodDialog(dialog);
  FillMethods();
}

// Runs at each edit of the keyword. It only ever ticks the box: editing the keyword further does
// not take the tick away again.
void CFindDialog::FollowKeyword() {
  if (IsLoneRegisteredKeyword(KeywordFromBox(keyword_->currentText().toStdString()).keyword,
                              context_.language.metaChars))
    expression_->setChecked(true);
}

void CFindDialog::ShowRegistered(QComboBox& box, const QStringList& items) {
  QMenu menu(this);
  for (const QString& item : items)
    connect(menu.addAction(item), &QAction::triggered, this, [&box, item] { box.setEditText(item); });
  // exec returns only when the menu has closed, so the local menu and the captured box outlive the
  // handlers. A chosen item replaces the whole text of the box.
  menu.exec(box.mapToGlobal(QPoint(0, box.height())));
}

void CFindDialog::TakeFolder(const QString& folder, bool append) {
  std::string area = AreaWithFolder(ToName(area_->currentText()), ToName(folder), append);
  // The new area joins the drop-down of this box only; the history in the state is not changed
  // here.
  area_->insertItem(0, FromName(area));
  area_->setCurrentIndex(0);
  area_->setEditText(FromName(area));
}

void CFindDialog::BrowseFolder() {
  CDFile start(ToName(area_->currentText()));
  start.RemoveTrailingSeparator();
  // Each button's dialog is named after the button.
  QString chosen = QFileDialog::getExistingDirectory(
      this, QStringLiteral("フォルダ選択（Ctrlキーを押しながらOKで追加）"), FromName(start.Path()));
  if (chosen.isEmpty()) return;
  // The keyboard is asked after the picker has closed, so Ctrl must still be held at that moment
  // for the folder to be added.
  TakeFolder(chosen, QApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void CFindDialog::ChooseArea() {
  QString narrowing = FromUtf8(NarrowingText());
  bool wasNarrowing = area_->currentText() == narrowing;
  CDPathSpec folders(ToName(area_->currentText()));
  // An area can list several folders; the last is offered for editing. With two folders that is
  // GetAt(1), with none an empty field.
  QString last = folders.Count() > 0 ? FromName(folders.GetAt(folders.Count() - 1)) : QString();
  CFolderSettingDialog setting(wasNarrowing ? QString() : last, wasNarrowing, context_.hasResult, this);
  if (setting.exec() != QDialog::Accepted) return;
  QString chosen = setting.Chosen();
  if (chosen == narrowing) {
    area_->setEditText(narrowing);
  } else if (!chosen.isEmpty()) {
    // Ctrl adds to the area only when the box held folders; the narrowing text is replaced, since
    // it is no folder to add to.
    TakeFolder(chosen, !wasNarrowing && (QApplication::queryKeyboardModifiers() & Qt::ControlModifier));
  }
}

void CFindDialog::Refuse(int message, QComboBox& box, const QString& select) {
  QString text = FromUtf8(MessageUtf8(message));
  hooks_.ShowText(text, CBoxButtons::kOk, CBoxIcon::kExclamation);
  box.setFocus();
  // The folder as typed, without the separator the check may have added.
  CDFile folder(ToName(select));
  folder.RemoveTrailingSeparator();
  QString typed = FromName(folder.Path());
  // Marks the first occurrence of the folder: five letters found at position 8 select letters 8 to
  // 12. With no folder given, or one not found as spelled, the whole text is selected.
  int at = typed.isEmpty() ? -1 : static_cast<int>(box.currentText().indexOf(typed));
  if (at >= 0)
    box.lineEdit()->setSelection(at, static_cast<int>(typed.size()));
  else
    box.lineEdit()->selectAll();
}

void CFindDialog::accept() {
  CBoxKeyword keyword = KeywordFromBox(keyword_->currentText().toStdString());
  // Refused before anything is stored, so the state keeps its earlier keyword.
  if (keyword.unheld) {
    Refuse(msg::kKeywordCharacterNotInShiftJis, *keyword_);
    return;
  }
  CDiveRequest& request = state_.request;
  // The check reads the state, not the controls, so everything is copied before it runs.
  state_.texts.keyword = keyword.keyword;
  state_.texts.fileTypes = ToName(types_->currentText());
  state_.texts.area = ToName(area_->currentText());
  // Paths left from an earlier request must not accompany the area typed now.
  state_.texts.paths.clear();
  request.searchMethod = method_->currentIndex();
  request.subFolders = subFolders_->isChecked();
  request.archives = archives_->isChecked();
  request.expressionMode = expression_->isChecked();
  request.indexed = indexed_->isChecked();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CDiveCheck check = CheckDiveRequest(state_, context_.language);
  // Override cursors stack, so each needs its restore; it comes before Refuse, or the message box
  // would show the wait cursor.
  QApplication::restoreOverrideCursor();
  if (check.field == CRefusedField::kKeyword) {
    Refuse(check.validation.message, *keyword_);
    return;
  }
  if (check.field == CRefusedField::kArea) {
    Refuse(check.validation.message, *area_, FromName(check.validation.badFolder));
    return;
  }
  // The qualified call closes the dialog with Accepted; an unqualified one would recurse.
  QDialog::accept();
}
