/*
 * Builds the pane's text from alternating Begin and Done calls, showing it after each.
 */
#include "kelpra/plugins/progress_text.h"

#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"

namespace {

std::string_view FirstName(std::string_view what) { return what.substr(0, what.find('>')); }

std::string_view LastName(std::string_view what) {
  size_t mark = what.rfind('>');
  return mark == std::string_view::npos ? what : what.substr(mark + 1);
}

}  // namespace

void CProgressText::Begin(std::string_view what, int message) {
  // After "a.zip>b.zip" is done, "b.zip>c.txt" continues the text, as its first name equals the
  // last one. A fifth step, or one begun before Done, starts afresh.
  bool nested = done_ && steps_ < kMostSteps && FirstName(what) == lastName_;
  if (nested) {
    text_ += " / ";
    ++steps_;
  } else {
    text_.assign(what);
    text_ += ' ';
    steps_ = 1;
  }
  lastName_ = LastName(what);
  done_ = false;
  text_ += MessageUtf8(message);
  text_ += "...";
  UiHooks().SetPaneName(0, text_);
}

void CProgressText::Done() {
  text_ += "OK";
  done_ = true;
  UiHooks().SetPaneName(0, text_);
}
