// Holds a text box to a number of Shift_JIS bytes while the user types and
// pastes: what does not fit is dropped from the edit, whole characters at
// a time.
#pragma once

#include <QValidator>

class CSjisLimitValidator : public QValidator {
  Q_OBJECT
 public:
  CSjisLimitValidator(size_t limit, QObject* parent) : QValidator(parent), limit_(limit) {}
  State validate(QString& input, int& pos) const override;

 private:
  size_t limit_;
};
