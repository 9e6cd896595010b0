/*
 * Converts the log from Shift_JIS once, in the constructor, so the window keeps showing the log as
 * it stood when it was opened.
 */
#include "kelpra/gui/search_log_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "kelpra/dive/search_log.h"
#include "kelpra/gui/text_codec.h"

CSearchLogDialog::CSearchLogDialog(const CFindLog& log, const QString& family, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("検索ログ"));
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(this);
  QFont font = text_->font();
  // Only the family is replaced; the size stays that of the edit's own font.
  font.setFamily(family);
  text_->setFont(font);
  text_->setReadOnly(true);
  // A long line stays whole and is scrolled sideways.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QString text = FromSjis(log.Text().view());
  // CR LF pairs become a single LF, so each line end is one character in the edit.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text_->setPlainText(text);
  layout->addWidget(text_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(520, 360);
}

QString CSearchLogDialog::ShownText() const { return text_->toPlainText(); }
QFont CSearchLogDialog::ShownFont() const { return text_->font(); }
