// A list editor of the options pages: a title, a drop-down list of the
// entries, and the buttons new, change, up and down.
#pragma once

#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

#include "kelpra/shell/entry_list.h"

class QComboBox;
class QPushButton;
class CEntryDialog;

class CStringListEditor : public QGroupBox {
  Q_OBJECT
 public:
  CStringListEditor(const QString& title, size_t limit, QWidget* parent);

  void SetEntries(const std::vector<std::string>& entries);
  const std::vector<std::string>& Entries() const { return list_.entries; }

  // Runs an entry dialog and returns its result; tests answer here.
  std::function<int(CEntryDialog&)> runDialog;

  void NewCommand();
  void ChangeCommand();
  void MoveCommand(int direction);

 private:
  void Refill();

  CEntryList list_;
  QComboBox* box_;
  QPushButton* new_;
  QPushButton* change_;
  QPushButton* up_;
  QPushButton* down_;
};
