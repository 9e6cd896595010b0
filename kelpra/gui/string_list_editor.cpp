/*
 * Shows the entries of source_ in a drop-down list and turns the buttons into edits of that
 * source. Each edit, and each choice of another entry, passes through Edit, which sends
 * AboutToChange, makes the change, refills the widgets and sends Changed. SetEntries and SetSource
 * refill without either signal, so a parent that needs to react must do so itself.
 */
#include "kelpra/gui/string_list_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "kelpra/gui/entry_dialog.h"

// The editor's own source refers to list_, so list_ is declared before it and source_ after it.
// The texts of this list are UTF-8.
CStringListEditor::CStringListEditor(const QString& title, size_t limit, QWidget* parent)
    : QGroupBox(title, parent),
      ownSource_(std::make_unique<CEntryListSource<std::string>>(
          list_, [](const std::string& entry) { return QString::fromStdString(entry); },
          [](std::string& entry, const QString& name) { entry = name.toStdString(); })),
      source_(ownSource_.get()) {
  list_.limit = limit;
  auto* layout = new QHBoxLayout(this);
  box_ = new QComboBox(this);
  box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box_->setMinimumContentsLength(16);
  layout->addWidget(box_, 1);
  new_ = new QPushButton(QStringLiteral("新規(&N)"), this);
  change_ = new QPushButton(QStringLiteral("変更(&C)"), this);
  up_ = new QPushButton(QStringLiteral("△"), this);
  down_ = new QPushButton(QStringLiteral("▽"), this);
  for (QPushButton* button : {new_, change_, up_, down_}) layout->addWidget(button);
  for (QPushButton* button : {up_, down_}) button->setFixedWidth(28);
  runDialog = [](CEntryDialog& dialog) { return dialog.exec(); };
  connect(new_, &QPushButton::clicked, this, &CStringListEditor::NewCommand);
  connect(change_, &QPushButton::clicked, this, &CStringListEditor::ChangeCommand);
  connect(up_, &QPushButton::clicked, this, [this] { MoveCommand(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveCommand(1); });
  connect(box_, &QComboBox::currentIndexChanged, this, &CStringListEditor::Choose);
}

CStringListEditor::~CStringListEditor() = default;

void CStringListEditor::SetEntries(const std::vector<std::string>& entries) {
  list_.entries = entries;
  // -1 stands for no current entry, and Refill then disables change, up and down.
  list_.current = entries.empty() ? -1 : 0;
  Refill();
}

void CStringListEditor::SetSource(CListEditorSource& source) {
  source_ = &source;
  Refill();
}

void CStringListEditor::Refill() {
  int current = source_->Current();
  // Clearing and filling the box changes its current index. With signals on, that would call
  // Choose and start an edit in the middle of the refill.
  box_->blockSignals(true);
  box_->clear();
  box_->addItems(source_->Names());
  // Filling an empty box makes its first entry current, so the index is set even when it is -1.
  box_->setCurrentIndex(current);
  box_->blockSignals(false);
  new_->setEnabled(source_->CanAdd());
  for (QPushButton* button : {change_, up_, down_}) button->setEnabled(current >= 0);
}

// AboutToChange comes while the old entry is still current, so a listener can store the page that
// belongs to it. Changed comes after Refill, when the box already shows the new state.
void CStringListEditor::Edit(const std::function<void()>& change) {
  emit AboutToChange();
  change();
  Refill();
  emit Changed();
}

void CStringListEditor::Choose(int index) {
  // Choosing the current entry again is no change and sends no signals.
  if (index == source_->Current()) return;
  Edit([this, index] { source_->SetCurrent(index); });
}

void CStringListEditor::NewCommand() {
  CEntryDialog dialog(CEntryDialog::Kind::kNew, false, this);
  int result = runDialog(dialog);
  // Any other result, such as a cancelled dialog, leaves the list alone and sends no signals.
  if (result != CEntryDialog::kAdd && result != CEntryDialog::kInsert) return;
  Edit([&] { source_->Add(dialog.Name(), result == CEntryDialog::kInsert); });
}

void CStringListEditor::ChangeCommand() {
  int current = source_->Current();
  if (current < 0) return;
  CEntryDialog dialog(CEntryDialog::Kind::kChange, false, this);
  dialog.SetValues(source_->Names().value(current), QString());
  // The dialog offers deletion only when the source allows it, so Remove below needs no test of
  // its own.
  dialog.SetDeleteEnabled(source_->CanRemove());
  int result = runDialog(dialog);
  if (result == CEntryDialog::kChange)
    Edit([&] { source_->Rename(dialog.Name()); });
  else if (result == CEntryDialog::kDelete)
    Edit([this] { source_->Remove(); });
}

// -1 comes from the up button and 1 from the down button. Both signals are sent whether or not the
// source moves the entry.
void CStringListEditor::MoveCommand(int direction) {
  Edit([this, direction] { source_->Move(direction); });
}
