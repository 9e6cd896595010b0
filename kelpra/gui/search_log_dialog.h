// The search log window: the log of the result, read-only.
#pragma once

#include <QDialog>

class CFindLog;
class QPlainTextEdit;

class CSearchLogDialog : public QDialog {
  Q_OBJECT
 public:
  CSearchLogDialog(const CFindLog& log, QWidget* parent);
  QString ShownText() const;

 private:
  QPlainTextEdit* text_;
};
