// The options dialog: six pages over working copies of the option record,
// the metacharacter set, the exclusion specification and the index sources. A page must
// accept its values before another tab shows; OK copies the working copies
// into the program's settings, Cancel leaves them untouched.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "kelpra/gui/option_page_widgets.h"
#include "kelpra/shell/option_record.h"

class QTabWidget;
class CKelpraApp;

class COptionsDialog : public QDialog {
  Q_OBJECT
 public:
  COptionsDialog(CKelpraApp& app, CMetaChars& metaChars, QWidget* parent);

  QTabWidget& Tabs() { return *tabs_; }
  COptionPage& Page(int index) { return *pages_[static_cast<size_t>(index)]; }
  // Saves the current page and, when it accepts, takes every value.
  void accept() override;
  // Shows the pages' refusals; tests put their own here.
  std::function<void(const QString&)> showMessage;

 private:
  void TabChosen(int index);

  CKelpraApp& app_;
  CMetaChars& metaChars_;
  COptionRecord record_;
  CMetaChars metaWork_;
  std::string excluded_;
  kindex::CSourceSettings indexSources_;
  kindex::CWatchSchedule watchSchedule_;
  std::unique_ptr<COptionWork> work_;
  QTabWidget* tabs_;
  std::vector<COptionPage*> pages_;
  int shown_ = 0;
};
