// The keyword entry dialog: a page that edits the registered keywords and
// inserts references to them, and an input helper page whose buttons
// explain the symbols and insert them into the keyword being composed.
// In list-only mode only the registered keywords are edited.
#pragma once

#include <QDialog>
#include <functional>

#include "kelpra/keywords/meta_string_array.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/common/entry_list.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class CEntryDialog;

class CKeywordEntryDialog : public QDialog {
  Q_OBJECT
 public:
  CKeywordEntryDialog(const CDString& keyword, const CMetaStringArray& registered, const CMetaChars& metaChars,
                      bool listOnly, QWidget* parent);

  CDString Keyword() const;
  const std::vector<CMetaStringArray::CEntry>& Entries() const { return list_.entries; }

  QTabWidget& Tabs() { return *tabs_; }
  QLineEdit& KeywordBox(int page) { return *keywordBoxes_[page]; }
  QCheckBox& InsertCheck() { return *insertCheck_; }
  QLabel& Information() { return *information_; }
  QListWidget& Names() { return *names_; }

  void NewCommand();
  void ChangeCommand();
  void MoveCommand(int direction);
  // Inserts the reference of the selected registered keyword.
  void InsertReference();
  // A symbol button of the input helper.
  void SymbolPressed(int slot);

  // Runs an entry dialog and returns its result; tests answer here.
  std::function<int(CEntryDialog&)> runDialog;

 private:
  QWidget* RegisteredPage(bool listOnly);
  QWidget* HelperPage();
  void Refill();
  // The message refusing an entry's name and content, or empty.
  QString Refusal(const QString& name, const QString& content, int ownIndex) const;
  void InsertIntoKeyword(int page, const QString& text);

  const CMetaChars& metaChars_;
  CEntryListOf<CMetaStringArray::CEntry> list_;
  QTabWidget* tabs_;
  QListWidget* names_;
  QLineEdit* keywordBoxes_[2];
  QCheckBox* insertCheck_;
  QLabel* information_;
};
