// The search log window: the log of the result, read-only, in the list's
// font family, which draws the paths' backslashes as backslashes.
#pragma once

#include <QDialog>
#include <QFont>

class CFindLog;
class QPlainTextEdit;

class CSearchLogDialog : public QDialog {
  Q_OBJECT
 public:
  CSearchLogDialog(const CFindLog& log, const QString& family, QWidget* parent);
  QString ShownText() const;
  QFont ShownFont() const;

 private:
  QPlainTextEdit* text_;
};
