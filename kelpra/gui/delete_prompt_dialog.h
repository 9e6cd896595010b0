// The question asked before a file is deleted: yes, no, or (in a tree)
// delete the rest of this folder without asking.
#pragma once

#include <QDialog>
#include <string>

#include "kelpra/shell/deletion.h"

class CDeletePromptDialog : public QDialog {
  Q_OBJECT
 public:
  CDeletePromptDialog(const std::string& path, bool offerAll, QWidget* parent);
  CDeleteAnswer Answer() const { return answer_; }

 private:
  CDeleteAnswer answer_ = CDeleteAnswer::kNo;
};

// Shows the dialog and returns the answer; closing it answers no.
CDeleteAnswer AskBeforeDeleting(const std::string& path, bool offerAll, QWidget* parent);
