// CFindLog: the search log, one Shift_JIS text with CR LF line ends that a
// dive begins with its title, adds skipped files and messages to, and ends
// with its summary.
#pragma once

#include "kelpra/common/dstring.h"

class CFindLog {
 public:
  void ClearLog() { text_.clear(); }
  // Appends a blank first when blank is set, then the text.
  void AppendLog(std::string_view text, bool blank);
  // The same followed by "\r\n".
  void AppendLogLine(std::string_view text, bool blank);

  const CDString& Text() const { return text_; }
  void SetText(const CDString& text) { text_ = text; }

 private:
  CDString text_;
};
