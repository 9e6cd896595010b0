/*
 * Appends each piece to the one text, which keeps the call order.
 */
#include "kelpra/dive/search_log.h"

void CFindLog::AppendLog(std::string_view text, bool blank) {
  if (blank) text_ += ' ';
  text_ += text;
}

void CFindLog::AppendLogLine(std::string_view text, bool blank) {
  AppendLog(text, blank);
  text_ += "\r\n";
}
