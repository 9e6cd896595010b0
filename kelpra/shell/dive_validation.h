// The search dialog's check before a dive, also used by a command-line dive:
// the expression is test-compiled first, then the request is validated.
#pragma once

#include "kelpra/dive/dive_run.h"
#include "kelpra/shell/find_dialog_state.h"

// Which box a refused request sends the user back to.
enum class CRefusedField { kNone, kKeyword, kArea };

struct CDiveCheck {
  CValidation validation;
  CRefusedField field = CRefusedField::kNone;
  bool Valid() const { return validation.message == 0; }
};

// On success the texts are at the head of their histories.
CDiveCheck CheckDiveRequest(CFindDlgState& dialog, const CKeywordLanguage& language);
