/*
 * Tries the keyword on a copy of the request, then has the dialog validate itself, and notes which
 * box to go back to.
 */
#include "kelpra/shell/dive_validation.h"

CDiveCheck CheckDiveRequest(CFindDlgState& dialog, const CKeywordLanguage& language) {
  CDiveCheck check;
  // A refused expression thus leaves the dialog's own request as it was.
  CDiveRequest trial = dialog.request;
  trial.keyword = dialog.texts.keyword;
  trial.keywordEmpty = trial.keyword.empty();
  if (!trial.keywordEmpty) {
    if (int refused = CheckExpression(trial, language)) {
      check.validation.message = refused;
      check.field = CRefusedField::kKeyword;
      return check;
    }
  }
  check.validation = dialog.Validate();
  if (!check.Valid()) check.field = CRefusedField::kArea;
  return check;
}
