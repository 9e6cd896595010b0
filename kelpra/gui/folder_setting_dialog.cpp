/*
 * Lets the user type or browse for one folder, or tick narrowing instead, and hands either choice
 * back as a single text through Chosen.
 */
#include "kelpra/gui/folder_setting_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kelpra/dive/dive_request.h"
#include "kelpra/gui/dialog_buttons.h"
#include "kelpra/gui/text_codec.h"

namespace {

constexpr int kShownPathLetters = 56;

}  // namespace

CFolderSettingDialog::CFolderSettingDialog(const QString& folder, bool narrowing, bool hasResult, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("エリア設定"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  folder_ = new QLineEdit(folder, this);
  // Room for a usual path, not a few letters of it.
  folder_->setMinimumWidth(folder_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * kShownPathLetters);
  auto* browse = new QPushButton(QStringLiteral("参照..."), this);
  row->addWidget(folder_, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  narrowing_ = new QCheckBox(FromUtf8(NarrowingText()), this);
  narrowing_->setEnabled(hasResult);
  // Without a result the box starts unticked and disabled, so Chosen cannot return the narrowing
  // text.
  narrowing_->setChecked(narrowing && hasResult);
  layout->addWidget(narrowing_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
  connect(browse, &QPushButton::clicked, this, [this] {
    QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), folder_->text());
    // A cancelled picker returns an empty string, which must not wipe the field.
    if (!chosen.isEmpty()) folder_->setText(chosen);
  });
}

// The tick wins over the folder field, whose text may be empty.
QString CFolderSettingDialog::Chosen() const {
  return narrowing_->isChecked() ? FromUtf8(NarrowingText()) : folder_->text();
}
