/*
 * Turns list entries into printed lines and decides when they are written. Take fills waiting_,
 * and Write empties it, either directly or through the background writer. The current folder, file
 * and binary flag outlive Restart, so hit lines that arrive after the list was emptied still get
 * their file's path.
 */
#include "kelpra/cli/result_printer.h"

#include "kelpra/dive/find_list.h"
#include "platform/codepage.h"

namespace {

// Lines wait for one large write, but no longer than a person notices.
constexpr size_t kWriteSize = 256 * 1024;
constexpr auto kLongestWait = std::chrono::milliseconds(100);

}  // namespace

CResultPrinter::CResultPrinter(std::FILE* out, int writers)
    : out_(out), waiting_(writers <= 0), writer_(writers > 0 ? std::make_unique<CBackgroundWriter>(out, writers) : nullptr) {}

bool CResultPrinter::Take(const CFindList& list) {
  const CListEntryArray& entries = list.Entries();
  // Entries come in order: a folder, its files, each followed by its hit lines.
  for (; next_ < entries.Count(); ++next_) {
    // Checked before the entry is touched, so next_ still points at it when Take is called again
    // after the write.
    if (waiting_.Size() >= kWriteSize) return true;
    const CListEntry& entry = entries[next_];
    if (entry.IsHitLine()) {
      // The one line already printed for the binary file stands for all its hits, so these do not
      // count in printed_.
      if (binary_) continue;
      waiting_.AppendHitLine(file_, list.HitPosition(entry), entry.text.view());
    } else if (entry.IsFolder()) {
      folder_ = entry.path.Path();
      continue;
    } else {
      file_.assign(folder_);
      file_ += entry.path.Path();
      binary_ = entry.binary;
      // A text file with hit lines gets no line of its own, because each hit line carries its
      // path. This looks one entry ahead, so the entries must be final.
      bool hasHitLines = next_ + 1 < entries.Count() && entries[next_ + 1].IsHitLine();
      if (hasHitLines && !binary_) continue;
      if (binary_)
        waiting_.AppendLine(file_ + ": binary file matches");
      else
        waiting_.AppendLine(file_);
    }
    ++printed_;
  }
  return false;
}

bool CResultPrinter::WriteDue() const {
  return !waiting_.Empty() &&
         (waiting_.Size() >= kWriteSize || CoarseClock::now() - lastWrite_ >= kLongestWait);
}

void CResultPrinter::Write() {
  if (writer_) {
    writer_->Hand(waiting_);
  } else {
    waiting_.Render(rendered_);
    std::fwrite(rendered_.data(), 1, rendered_.size(), out_);
    std::fflush(out_);
  }
  lastWrite_ = CoarseClock::now();
}

void CResultPrinter::Finish() {
  // The last lines must be handed over before the drain, or it would not wait for them.
  Write();
  if (writer_) writer_->Drain();
}

void PrintLog(const CFindList& list, std::FILE* out) {
  std::string log = platform::Cp932ToUtf8(list.Log().Text().view());
  std::string lf;
  lf.reserve(log.size());
  for (char c : log)
    if (c != '\r') lf += c;
  std::fputs(lf.c_str(), out);
}
