/*
 * Stands in front of the hooks in force and turns errors and new log text into steps. logKept_
 * marks how far the log has been taken, and each taking moves it on. The constructor fetches the
 * old hooks before installing itself, and the destructor puts them back.
 */
#include "kelpra/index/reading_messages.h"

#include <algorithm>

namespace kindex {

CReadingMessages::CReadingMessages(const CFindLog& log, bool sayErrors)
    : inner_(UiHooks()), log_(log), sayErrors_(sayErrors) {
  InstallUiHooks(this);
}

CReadingMessages::~CReadingMessages() { InstallUiHooks(&inner_); }

void CReadingMessages::KeepInto(CStoredArchive* steps) {
  steps_ = steps;
  logKept_ = log_.Text().size();
}

void CReadingMessages::TakeLogTo(size_t end) {
  std::string_view text = log_.Text().view();
  // A dive clears its log as it starts: all of it is new then.
  if (logKept_ > text.size()) logKept_ = 0;
  if (steps_ && logKept_ < end) {
    CStoredArchiveStep& step = steps_->emplace_back();
    step.kind = CStoredArchiveStep::Kind::kLog;
    step.text.assign(text.substr(logKept_, end - logKept_));
  }
  // Moves past the whole log, even when end stopped short: a summary left out now is not taken
  // later.
  logKept_ = text.size();
}

void CReadingMessages::TakeLogBeforeSummary() {
  std::string_view text = log_.Text().view();
  // The search starts before the closing line break: in "a\r\nsum\r\n" it finds the break at 1, so
  // end is 3 and "sum" is left out.
  size_t lastLine = text.size() < 3 ? std::string_view::npos : text.rfind("\r\n", text.size() - 3);
  size_t end = lastLine == std::string_view::npos ? 0 : lastLine + 2;
  TakeLogTo(std::max(end, std::min(logKept_, text.size())));
}

void CReadingMessages::PathError(std::string_view path, std::string_view reason) {
  ++errors_;
  // The log written before the error goes in first, to keep the order.
  TakeLog();
  if (steps_) {
    CStoredArchiveStep& step = steps_->emplace_back();
    step.kind = CStoredArchiveStep::Kind::kPathError;
    step.name.assign(path);
    step.text.assign(reason);
  }
  if (sayErrors_) inner_.PathError(path, reason);
}

}  // namespace kindex

