// The list display settings: the text and background colours as rows of a
// list, each changed through the colour dialog, and the line spacing. OK
// stores them in the option record.
#pragma once

#include <QColor>
#include <QDialog>
#include <functional>

#include "kelpra/shell/option_record.h"

class QListWidget;
class QPushButton;
class QSpinBox;

class CDisplaySettingsDialog : public QDialog {
  Q_OBJECT
 public:
  CDisplaySettingsDialog(COptionRecord& options, QWidget* parent);

  QListWidget& Rows() { return *rows_; }
  QPushButton& ChangeButton() { return *change_; }
  QSpinBox& LineSpacing() { return *spacing_; }
  // Changes the selected row's colour through chooseColor.
  void ChangeSelectedColor();
  void accept() override;

  // The colour dialog and the message box; tests put their own here.
  std::function<QColor(const QColor&)> chooseColor;
  std::function<void(const QString&)> showMessage;

 private:
  void LoadRows();

  COptionRecord& options_;
  QListWidget* rows_;
  QPushButton* change_;
  QSpinBox* spacing_;
};
