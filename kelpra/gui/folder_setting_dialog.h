// The folder setting dialog "フォルダ設定": a folder to dive, or with its
// check box "絞り込み検索" a narrowing search over the current result.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

class CFolderSettingDialog : public QDialog {
  Q_OBJECT
 public:
  // The check box can be ticked only when there is a result to narrow.
  CFolderSettingDialog(const QString& folder, bool narrowing, bool hasResult, QWidget* parent);

  // The chosen folder, or the narrowing text.
  QString Chosen() const;

 private:
  QLineEdit* folder_;
  QCheckBox* narrowing_;
};
