// The search dialog "ダイビング": the keyword expression, search method,
// file types and area with their histories, the switches, the file
// conditions and folder choice. "&Dive!" checks the request through the
// core and closes only when it is valid.
#pragma once

#include <QDialog>
#include <functional>

#include "kelpra/dive/dive_run.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class CFindDlgState;
class CSearchMethodDialog;
class CGuiHooks;
class COptionRecord;

// What the dialog reads besides the request it edits.
struct CFindDialogContext {
  CKeywordLanguage language;
  const COptionRecord& options;  // the registered file types
  bool hasResult = false;        // a narrowing search is possible
  bool archivesAvailable = true; // at least one archive kind can be read
  // The keyword entry dialog on a keyword; true when it was confirmed.
  std::function<bool(CDString& keyword)> editKeyword;
};

class CFindDialog : public QDialog {
  Q_OBJECT
 public:
  CFindDialog(CFindDlgState& state, const CFindDialogContext& context, CGuiHooks& hooks, QWidget* parent);

  void accept() override;

  // For tests: the controls.
  QComboBox& KeywordBox() { return *keyword_; }
  QComboBox& TypesBox() { return *types_; }
  QComboBox& AreaBox() { return *area_; }
  QCheckBox& ExpressionBox() { return *expression_; }
  QCheckBox& SubFoldersBox() { return *subFolders_; }
  QCheckBox& IndexBox() { return *indexed_; }
  QComboBox& MethodBox() { return *method_; }
  // Runs the search method dialog; tests work the dialog here instead.
  std::function<int(CSearchMethodDialog&)> runMethodDialog;
  // "&Method...": the search method dialog on the list, the current
  // method chosen first; afterwards the method list is filled again.
  void MethodCommand();
  // Adds a chosen folder to the area as the folder browser does.
  void TakeFolder(const QString& folder, bool append);

 private:
  void FollowKeyword();
  void FillMethods();
  void BrowseFolder();
  void ChooseArea();
  void ShowRegistered(QComboBox& box, const QStringList& items);
  void Refuse(int message, QComboBox& box, const QString& select = {});

  CFindDlgState& state_;
  CFindDialogContext context_;
  CGuiHooks& hooks_;
  QComboBox* keyword_;
  QComboBox* method_;
  QComboBox* types_;
  QComboBox* area_;
  QCheckBox* archives_;
  QCheckBox* subFolders_;
  QCheckBox* expression_;
  QCheckBox* indexed_;
};
