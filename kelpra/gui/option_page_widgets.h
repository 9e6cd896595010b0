// The pages of the options dialog. Each shows the dialog's working
// copies and, on leaving, checks its values through the core page and
// saves them back; a refused value keeps the page open with a message.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "kelpra/index/sources/source_settings.h"
#include "kelpra/index/watch/watch_schedule.h"
#include "kelpra/keywords/metachars.h"

class COptionRecord;
class CFileTransArray;
class CStringListEditor;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// What every page shares: the working copies and the message box.
struct COptionWork {
  COptionRecord& record;
  CMetaChars& metaChars;
  std::string& excluded;  // the exclusion specification
  CFileTransArray& workArea;
  kindex::CSourceSettings& indexSources;
  kindex::CWatchSchedule& watchSchedule;
  std::function<void(const QString&)> showMessage;
};

class COptionPage : public QWidget {
  Q_OBJECT
 public:
  COptionPage(COptionWork& work, QWidget* parent) : QWidget(parent), work_(work) {}
  virtual void Load() = 0;
  // False when a value was refused (the message has been shown).
  virtual bool Save() = 0;

 protected:
  // Shows a refusal and returns false; empty text returns true.
  bool Accepted(const std::string& refusal, QWidget* focus);
  COptionWork& work_;
};

class CDiveOptionPage : public COptionPage {
  Q_OBJECT
 public:
  CDiveOptionPage(COptionWork& work, QWidget* parent);
  void Load() override;
  bool Save() override;

 private:
  QSpinBox* readSize_;
  QSpinBox* workers_;
  QCheckBox *sound_, *toTop_, *icon_, *metaHelp_, *noErrors_;
  QLineEdit* excluded_;
  CStringListEditor* fileEntries_;
};

class CListOptionPage : public COptionPage {
  Q_OBJECT
 public:
  CListOptionPage(COptionWork& work, QWidget* parent);
  void Load() override;
  bool Save() override;

 private:
  QCheckBox *folders_, *files_, *documents_, *dragServer_, *autoLoad_, *toTrash_;
  QRadioButton *lineNumber_, *bytePosition_;
  QSpinBox* maxLines_;
};

class CLaunchOptionPage : public COptionPage {
  Q_OBJECT
 public:
  CLaunchOptionPage(COptionWork& work, QWidget* parent);
  void Load() override;
  bool Save() override;

 private:
  QLineEdit* editor_;
  QCheckBox* crIsNewLine_;
  QCheckBox* editorUtf8_;
  CStringListEditor *exeParams_, *kickApps_;
};

class CMetaCharsOptionPage : public COptionPage {
  Q_OBJECT
 public:
  CMetaCharsOptionPage(COptionWork& work, QWidget* parent);
  void Load() override;
  bool Save() override;

 private:
  void Show(const CMetaChars& set);
  std::array<QLineEdit*, CMetaChars::kSlotCount> boxes_{};
};

class CFileTransOptionPage : public COptionPage {
  Q_OBJECT
 public:
  CFileTransOptionPage(COptionWork& work, QWidget* parent);
  void Load() override;
  bool Save() override;

 private:
  std::array<QCheckBox*, 8> switches_{};
  QLineEdit* workPath_;
  QRadioButton *smallest_, *speed_;
};
