// The search method dialog "検索手法設定": the list of methods on a copy of
// the program's list, and the page of the current method with its two
// tabs, Japanese and English. OK copies the work back into the program's
// list; Cancel leaves it alone.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "kelpra/keywords/search_method_editor.h"

class QCheckBox;
class QLineEdit;
class QTabBar;
class CStringListEditor;
class CListEditorSource;

class CSearchMethodDialog : public QDialog {
  Q_OBJECT
 public:
  CSearchMethodDialog(CSearchMethodList& program, QWidget* parent);
  ~CSearchMethodDialog() override;

  void accept() override;

  CSearchMethodEditor& Editor() { return editor_; }
  CStringListEditor& List() { return *list_; }
  QTabBar& KindTabs() { return *kinds_; }
  // The check box of attribute position 1 to 8.
  QCheckBox& Option(int position) { return *options_[static_cast<size_t>(position - 1)]; }
  QLineEdit& OtherIgnored() { return *other_; }

 private:
  QWidget* Page();
  // Shows the editor's page: its tab, its values, the boxes of its kind.
  void ShowPage();

  CSearchMethodList& program_;
  CSearchMethodEditor editor_;
  std::unique_ptr<CListEditorSource> source_;
  CStringListEditor* list_;
  QTabBar* kinds_;
  std::array<QCheckBox*, CSearchMethodRecord::kFlagCount> options_{};
  QLineEdit* other_;
};
