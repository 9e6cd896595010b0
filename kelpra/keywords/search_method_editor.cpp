/*
 * Moves one entry's options between a private copy of the list and the page; this class changes
 * the program's list only in CopyBack.
 */
#include "kelpra/keywords/search_method_editor.h"

CSearchMethodEditor::CSearchMethodEditor(const CSearchMethodList& program) {
  work_.CopyFrom(program);
  LoadPage();
}

void CSearchMethodEditor::StorePage() {
  if (page_.otherIgnored.CharCount() > kMostOtherIgnored) page_.otherIgnored = page_.otherIgnored.Left(kMostOtherIgnored);
  work_.SetAttributes(static_cast<size_t>(work_.Selection()), page_.Encode());
}

void CSearchMethodEditor::LoadPage() {
  // Decode leaves the record untouched for a short string; without this reset the previous entry's
  // options would show.
  page_ = CSearchMethodRecord();
  page_.Decode(work_.Attributes(static_cast<size_t>(work_.Selection())));
}

void CSearchMethodEditor::SwitchKind(char kind) {
  StorePage();
  page_.kind = kind;  // written by the next store
}

void CSearchMethodEditor::CopyBack(CSearchMethodList& program) {
  StorePage();
  program.CopyFrom(work_);
}
