/*
 * Builds one of two button sets around a name field and an optional content field, and closes with
 * the code of the button pressed. Deletion passes through Finish at once; the other codes are held
 * back until the name is filled in and the check, when one is set, has no objection.
 */
#include "kelpra/gui/entry_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CEntryDialog::CEntryDialog(Kind kind, bool withContent, QWidget* parent) : QDialog(parent) {
  setWindowTitle(kind == Kind::kNew ? QStringLiteral("新規ｴﾝﾄﾘｰ") : QStringLiteral("ｴﾝﾄﾘｰ変更"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name_ = new QLineEdit(this);
  name_->setMinimumWidth(280);
  form->addRow(QStringLiteral("ｴﾝﾄﾘｰ名称(&S)"), name_);
  if (withContent) {
    content_ = new QLineEdit(this);
    form->addRow(QStringLiteral("ｷｰﾜｰﾄﾞ内容(&K)"), content_);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  auto add = [&](const QString& text, int result) {
    // With ActionRole the box emits neither accepted nor rejected, so a click ends the dialog only
    // through Finish. The handler copies result because it runs after add has returned.
    QPushButton* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, [this, result] { Finish(result); });
    return button;
  };
  if (kind == Kind::kNew) {
    add(QStringLiteral("追加(&E)"), kAdd)->setDefault(true);
    add(QStringLiteral("挿入(&I)"), kInsert);
  } else {
    add(QStringLiteral("変更(&C)"), kChange)->setDefault(true);
    delete_ = add(QStringLiteral("削除(&D)"), kDelete);
  }
  connect(buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
          &QDialog::reject);
  layout->addWidget(buttons);
  showMessage = [this](const QString& text) {
    QMessageBox::information(this, QStringLiteral("Kelpra"), text);
  };
}

void CEntryDialog::SetValues(const QString& name, const QString& content) {
  name_->setText(name);
  if (content_) content_->setText(content);
}

QString CEntryDialog::Name() const { return name_->text(); }
QString CEntryDialog::Content() const { return content_ ? content_->text() : QString(); }

void CEntryDialog::SetDeleteEnabled(bool enabled) {
  // The dialog for a new entry has no delete button, and the call then does nothing.
  if (delete_) delete_->setEnabled(enabled);
}

void CEntryDialog::Finish(int result) {
  if (result != kDelete) {
    if (Name().isEmpty()) {
      name_->setFocus();
      return;
    }
    QString refusal = check_ ? check_(Name(), Content()) : QString();
    if (!refusal.isEmpty()) {
      showMessage(refusal);
      return;
    }
  }
  // The code becomes the dialog's result; the codes start at 10, clear of QDialog's Rejected (0)
  // and Accepted (1).
  done(result);
}
