#include "kelpra/cli/result_printer.h"

#include "kelpra/dive/find_list.h"
#include "platform/codepage.h"

namespace {

// Lines wait for one large write, but no longer than a person notices.
constexpr size_t kWriteSize = 256 * 1024;
constexpr auto kLongestWait = std::chrono::milliseconds(100);

}  // namespace

bool CResultPrinter::Take(const CFindList& list) {
  const CListEntryArray& entries = list.Entries();
  // Entries come in order: a folder, its files, each followed by its hit lines.
  for (; next_ < entries.Count(); ++next_) {
    if (waiting_.size() >= kWriteSize) return true;
    const CListEntry& entry = entries[next_];
    if (entry.IsHitLine()) {
      if (binary_) continue;
      list.AppendHitLineText(entry, file_, waiting_);
    } else if (entry.IsFolder()) {
      folder_ = entry.path.Path();
      continue;
    } else {
      file_.assign(folder_);
      file_ += entry.path.Path();
      binary_ = entry.binary;
      bool hasHitLines = next_ + 1 < entries.Count() && entries[next_ + 1].IsHitLine();
      if (hasHitLines && !binary_) continue;
      waiting_ += file_;
      if (binary_) waiting_ += ": binary file matches";
    }
    waiting_ += '\n';
    ++printed_;
  }
  return false;
}

bool CResultPrinter::WriteDue() const {
  return !waiting_.empty() &&
         (waiting_.size() >= kWriteSize || CoarseClock::now() - lastWrite_ >= kLongestWait);
}

void CResultPrinter::Write() {
  std::fwrite(waiting_.data(), 1, waiting_.size(), out_);
  std::fflush(out_);
  waiting_.clear();
  lastWrite_ = CoarseClock::now();
}

void PrintLog(const CFindList& list, std::FILE* out) {
  std::string log = platform::Cp932ToUtf8(list.Log().Text().view());
  std::string lf;
  lf.reserve(log.size());
  for (char c : log)
    if (c != '\r') lf += c;
  std::fputs(lf.c_str(), out);
}
