/*
 * Shortens the edited text in place instead of refusing it, passing it to LimitShiftJisBytes as
 * UTF-8 and bringing text and caret back to Qt's units.
 */
#include "kelpra/gui/sjis_limit_validator.h"

#include "kelpra/shell/find_dialog_rules.h"

QValidator::State CSjisLimitValidator::validate(QString& input, int& pos) const {
  QByteArray utf8 = input.toUtf8();
  // The caret becomes a byte offset: after two kana, pos 2 turns into 6.
  auto caret = static_cast<size_t>(input.left(pos).toUtf8().size());
  CBoxText fitted = LimitShiftJisBytes(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), caret, limit_);
  // An equal size means nothing was dropped, and the user's text and caret stay untouched.
  if (fitted.text.size() != static_cast<size_t>(utf8.size())) {
    input = QString::fromStdString(fitted.text);
    pos = static_cast<int>(QString::fromUtf8(fitted.text.data(), static_cast<qsizetype>(fitted.caret)).size());
  }
  return Acceptable;
}
