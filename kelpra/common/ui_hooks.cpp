/*
 * Supplies the default message box answers and the hook object used until a front end installs its
 * own; installing null brings that object back.
 */
#include "kelpra/common/ui_hooks.h"

namespace {
CUiHooks defaultHooks;
}  // namespace

CUiHooks* ui_hooks_detail::inForce = &defaultHooks;

CBoxAnswer CUiHooks::MessageBox(const CDString&, CBoxButtons buttons, CBoxIcon) {
  switch (buttons) {
    case CBoxButtons::kYesNo: return CBoxAnswer::kYes;
    case CBoxButtons::kAbortRetryIgnore: return CBoxAnswer::kIgnore;
    case CBoxButtons::kOk: break;
  }
  return CBoxAnswer::kOk;
}

void InstallUiHooks(CUiHooks* hooks) { ui_hooks_detail::inForce = hooks ? hooks : &defaultHooks; }
