#include "kelpra/common/ui_hooks.h"

namespace {
CUiHooks defaultHooks;
CUiHooks* installed = nullptr;
}  // namespace

CBoxAnswer CUiHooks::MessageBox(const CDString&, CBoxButtons buttons, CBoxIcon) {
  switch (buttons) {
    case CBoxButtons::kYesNo: return CBoxAnswer::kYes;
    case CBoxButtons::kAbortRetryIgnore: return CBoxAnswer::kIgnore;
    case CBoxButtons::kOk: break;
  }
  return CBoxAnswer::kOk;
}

CUiHooks& UiHooks() { return installed ? *installed : defaultHooks; }

void InstallUiHooks(CUiHooks* hooks) { installed = hooks; }
