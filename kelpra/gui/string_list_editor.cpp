#include "kelpra/gui/string_list_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "kelpra/gui/entry_dialog.h"

CStringListEditor::CStringListEditor(const QString& title, size_t limit, QWidget* parent) : QGroupBox(title, parent) {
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
  connect(box_, &QComboBox::currentIndexChanged, this, [this](int index) { list_.current = index; });
}

void CStringListEditor::SetEntries(const std::vector<std::string>& entries) {
  list_.entries = entries;
  list_.current = entries.empty() ? -1 : 0;
  Refill();
}

void CStringListEditor::Refill() {
  int current = list_.current;
  box_->blockSignals(true);
  box_->clear();
  for (const std::string& entry : list_.entries) box_->addItem(QString::fromStdString(entry));
  box_->setCurrentIndex(current);
  box_->blockSignals(false);
  new_->setEnabled(list_.CanAdd());
  for (QPushButton* button : {change_, up_, down_}) button->setEnabled(current >= 0);
}

void CStringListEditor::NewCommand() {
  CEntryDialog dialog(CEntryDialog::Kind::kNew, false, this);
  int result = runDialog(dialog);
  if (result != CEntryDialog::kAdd && result != CEntryDialog::kInsert) return;
  list_.Add(dialog.Name().toStdString(), result == CEntryDialog::kInsert);
  Refill();
}

void CStringListEditor::ChangeCommand() {
  if (list_.current < 0) return;
  CEntryDialog dialog(CEntryDialog::Kind::kChange, false, this);
  dialog.SetValues(QString::fromStdString(list_.entries[static_cast<size_t>(list_.current)]), QString());
  dialog.SetDeleteEnabled(list_.CanRemove());
  int result = runDialog(dialog);
  if (result == CEntryDialog::kChange)
    list_.Change(dialog.Name().toStdString());
  else if (result == CEntryDialog::kDelete)
    list_.Remove();
  Refill();
}

void CStringListEditor::MoveCommand(int direction) {
  list_.Move(direction);
  Refill();
}
