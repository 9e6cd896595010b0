// The small dialogs of the list editors: a new entry (add at the end or
// insert before the current one) and the change of an entry (change or
// delete). With a content field they edit registered keywords, whose
// content a check function accepts or refuses with a message.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class CEntryDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { kNew, kChange };
  enum Result { kAdd = 10, kInsert, kChange, kDelete };
  // The message that refuses name and content, or empty.
  using Check = std::function<QString(const QString& name, const QString& content)>;

  CEntryDialog(Kind kind, bool withContent, QWidget* parent);
  void SetValues(const QString& name, const QString& content);
  QString Name() const;
  QString Content() const;
  void SetCheck(Check check) { check_ = std::move(check); }
  void SetDeleteEnabled(bool enabled);
  // Shows the check's message; tests put their own here.
  std::function<void(const QString&)> showMessage;

 private:
  void Finish(int result);

  QLineEdit* name_;
  QLineEdit* content_ = nullptr;
  QPushButton* delete_ = nullptr;
  Check check_;
};
