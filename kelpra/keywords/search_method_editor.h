// The search method dialog's work: a copy of the program's list and the
// page showing the current (selected) entry's options. The page is stored
// into its entry before anything else changes (another entry chosen, the
// list edited, the other kind's tab, OK) and loaded again afterwards, so
// the widgets only show and set the page's values.
#pragma once

#include "kelpra/keywords/search_method_list.h"

class CSearchMethodEditor {
 public:
  // At most this many other ignored characters.
  static constexpr size_t kMostOtherIgnored = 200;

  explicit CSearchMethodEditor(const CSearchMethodList& program);

  CSearchMethodList& Work() { return work_; }
  // The values the page shows; its kind is the tab shown.
  CSearchMethodRecord& Page() { return page_; }

  // Writes the page into the current entry's attribute string.
  void StorePage();
  // Shows the current entry: a new entry without an attribute string gets
  // a fresh Japanese method.
  void LoadPage();
  // The other kind's tab: the current page is stored first.
  void SwitchKind(char kind);
  // OK: the program's list takes the work.
  void CopyBack(CSearchMethodList& program);

 private:
  CSearchMethodList work_;
  CSearchMethodRecord page_;
};
