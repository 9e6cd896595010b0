/*
 * Asks about one file in a modal dialog and hands back the answer. The answer starts as no and
 * changes only in the handlers of the confirming buttons, so the cancel button, Escape and closing
 * the window all leave it at no.
 */
#include "kelpra/gui/delete_prompt_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kelpra/gui/text_codec.h"

CDeletePromptDialog::CDeletePromptDialog(const std::string& path, bool offerAll, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kelpra"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(FromUtf8(DeletePromptText(path)), this));
  auto* shown = new QLineEdit(FromName(path), this);
  shown->setReadOnly(true);
  shown->setMinimumWidth(360);
  layout->addWidget(shown);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* yes = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* no = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  connect(yes, &QPushButton::clicked, this, [this] {
    answer_ = CDeleteAnswer::kYes;
    accept();
  });
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  if (offerAll) {
    // A button of this role makes the box emit neither accepted nor rejected, so the handler has
    // to close the dialog itself.
    QPushButton* all = buttons->addButton(QStringLiteral("全削除"), QDialogButtonBox::DestructiveRole);
    connect(all, &QPushButton::clicked, this, [this] {
      answer_ = CDeleteAnswer::kAll;
      accept();
    });
  }
  // Enter cancels unless another button has the focus.
  no->setDefault(true);
  layout->addWidget(buttons);
}

CDeleteAnswer AskBeforeDeleting(const std::string& path, bool offerAll, QWidget* parent) {
  CDeletePromptDialog dialog(path, offerAll, parent);
  dialog.exec();
  return dialog.Answer();
}
