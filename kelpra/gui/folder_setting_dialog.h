// The area dialog "エリア設定" of the search dialog's "Area" button: a folder
// to dive, or with its check box "絞り込み検索" a narrowing search over the
// current result.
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
  const QLineEdit& FolderField() const { return *folder_; }

 private:
  QLineEdit* folder_;
  QCheckBox* narrowing_;
};
