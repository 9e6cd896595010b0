// The file-condition dialog "ファイル条件": the kinds of files a dive
// reads, the document kinds read through the document converter, and the
// modification date range. The checks are the record's own.
#pragma once

#include <QDialog>
#include <array>

#include "kelpra/dive/file_condition.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class CGuiHooks;

class CFileSpecDialog : public QDialog {
  Q_OBJECT
 public:
  CFileSpecDialog(CFileCondition& record, CGuiHooks& hooks, QWidget* parent);

  void accept() override;

  // For tests: the controls by their meaning.
  QCheckBox& KindBox(int bit);
  QCheckBox& DocumentBox(int row) { return *documents_[static_cast<size_t>(row)]; }
  QRadioButton& DateButton(CDateCondition condition) { return *dateButtons_[static_cast<size_t>(condition)]; }
  QLineEdit& FromDate() { return *boxes_[0]; }
  QLineEdit& ToDate() { return *boxes_[2]; }

 private:
  void DateChosen(CDateCondition condition);
  void ShowDates();
  // The record as the controls show it, dates not yet applied.
  CFileCondition FromControls() const;

  CFileCondition& record_;
  CGuiHooks& hooks_;
  std::array<QCheckBox*, 5> kinds_{};
  std::array<QCheckBox*, kDocumentKindCount> documents_{};
  std::array<QRadioButton*, 5> dateButtons_{};
  std::array<QLineEdit*, 4> boxes_{};  // start date, start time, end date, end time
  CDateCondition condition_;
};
