#include "kelpra/plugins/progress_text.h"

#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"

void CProgressText::Begin(std::string_view what, int message) {
  if (text_.find("...OK") == std::string::npos) {
    text_.assign(what);
    text_ += ' ';
  } else {
    text_ += " / ";
  }
  text_ += MessageUtf8(message);
  text_ += "...";
  UiHooks().SetPaneName(0, text_);
}

void CProgressText::Done() {
  text_ += "OK";
  UiHooks().SetPaneName(0, text_);
}
