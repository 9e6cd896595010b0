// The options page of the index sources: the indexes an indexed dive
// searches (a folder here, ssh:HOST:PATH, tcp:HOST:PORT) and where the
// servers' shares are mounted here, and when a watch of this machine's
// index refreshes it. A line is checked as it is added, by
// the parser kelpra-cli uses, so that a source it would refuse never gets
// into kelpra.ini.
#pragma once

#include "kelpra/gui/option_page_widgets.h"

class CWatchScheduleBox;
class QListWidget;
class QTableWidget;

class CIndexSourcesOptionPage : public COptionPage {
  Q_OBJECT
 public:
  CIndexSourcesOptionPage(COptionWork& work, QWidget* parent);
  void Load() override;
  bool Save() override;

  // The buttons' commands, on the text in the source box.
  void AddSource();
  void ChangeSource();
  void RemoveSource();
  void AddMapping();
  void RemoveMapping();

 private:
  // The source box's text when the parser takes it; empty after a refusal.
  QString CheckedSource();
  std::vector<std::string> ListedSources() const;

  QListWidget* sources_;
  QLineEdit* sourceText_;
  QTableWidget* mappings_;
  CWatchScheduleBox* watchSchedule_;
};
