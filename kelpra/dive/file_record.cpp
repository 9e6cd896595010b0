#include "kelpra/dive/file_record.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace {

// Where a text cut at most bytes ends without splitting a double-byte
// character; the text starts at a character.
size_t CharacterEnd(const unsigned char* text, size_t most) {
  size_t end = 0;
  while (end < most) {
    size_t next = end + (platform::IsSjisLead(text[end]) ? 2 : 1);
    if (next > most) break;
    end = next;
  }
  return end;
}

// A hit line's text: up to 128 bytes before the first CR or LF, cut at a
// character, control bytes shown as blanks.
size_t CutLineText(char (&line)[CDiveOptions::kLineTextMax], const unsigned char* text, int available) {
  size_t readable = static_cast<size_t>(std::max(available, 0));
  size_t n = std::min(sizeof line, readable);
  bool lineEnds = false;
  for (int lineEnd : {'\n', '\r'})
    if (const void* at = std::memchr(text, lineEnd, n)) {
      n = static_cast<size_t>(static_cast<const unsigned char*>(at) - text);
      lineEnds = true;
    }
  if (!lineEnds) n = CharacterEnd(text, n);
  auto blankControls = [](char* __restrict to, const unsigned char* __restrict from, size_t count) {
    // Every byte below a blank is a control byte: the larger of the two.
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<char>(std::max<unsigned char>(from[i], ' '));
  };
  // A whole buffer's worth where the text has it: a fixed count the
  // compiler turns into vector steps.
  if (readable >= sizeof line)
    blankControls(line, text, sizeof line);
  else
    blankControls(line, text, n);
  return n;
}

}  // namespace

void CFileRecord::Reset() {
  opened = false;
  openError = 0;
  ForgetSteps();
  searchResult = 1;
  finished = false;
  finalUnlessBinary = finalIfBinary = false;
  codeLabel.clear();
}

void CFileRecord::ForgetSteps() {
  steps.clear();
  texts.clear();
}

CRecordedHit CFileRecord::Hit(const CRecordedStep& step) const {
  CRecordedHit hit;
  hit.offset = step.offset;
  hit.length = step.length;
  hit.kind = step.value;
  hit.line = step.line;
  hit.text = Text(step);
  hit.textOffset = step.textOffset;
  hit.blockHoldsNul = step.blockHoldsNul;
  hit.blockOffset = step.blockOffset;
  return hit;
}

void CFileRecorder::Begin(CFileRecord& record, CRecordSink& sink) {
  record_ = &record;
  sink_ = &sink;
  stopped_ = false;
  previousLine_ = -1;
  hits_ = 0;
}

int CFileRecorder::Finish(int searchResult) {
  CFileRecord& record = *record_;
  record.searchResult = searchResult;
  record.finished = true;
  int go = Deliver();
  return stopped_ ? 0 : go ? searchResult : 0;
}

int CFileRecorder::Deliver() {
  CFileRecord& record = *record_;
  record.codeLabel = reader_.CodeLabel();
  bool asked = hits_ >= kEntriesAsked;
  record.finalUnlessBinary = asked && reader_.FileEntryFinal(false);
  record.finalIfBinary = asked && reader_.FileEntryFinal(true);
  return sink_->Deliver(record);
}

void CFileRecorder::AddText(CRecordedStep& step, std::string_view text) {
  step.textAt = static_cast<uint32_t>(record_->texts.size());
  step.textLength = static_cast<uint32_t>(text.size());
  record_->texts.append(text);
}

int CFileRecorder::DeliverWhenLarge() {
  if (record_->Bytes() < kDeliverBytes) return 1;
  if (Deliver()) return 1;
  stopped_ = true;
  return 0;
}

int CFileRecorder::ReadNext() {
  int valid = reader_.ReadNext();
  if (valid < 0 && !stopped_) {
    CRecordedStep step;
    step.kind = CRecordedStep::Kind::kReadError;
    AddText(step, reader_.ReadError());
    record_->steps.push_back(step);
  }
  return valid;
}

int CFileRecorder::BeginFileEntry(int kind) {
  if (stopped_) return 0;
  previousLine_ = -1;
  CRecordedStep step;
  step.kind = CRecordedStep::Kind::kBeginEntry;
  step.value = static_cast<int8_t>(kind);
  record_->steps.push_back(step);
  return DeliverWhenLarge();
}

int CFileRecorder::AddHit(int64_t offset, int length, const unsigned char*, int kind) {
  if (stopped_) return 0;
  CLineLocation where = reader_.LocateLine(offset);
  CRecordedStep step;
  step.kind = CRecordedStep::Kind::kHit;
  step.value = static_cast<int8_t>(kind);
  step.offset = offset;
  step.length = length;
  step.line = where.line;
  step.textOffset = where.textOffset;
  step.blockOffset = reader_.Block().offset;
  step.blockHoldsNul = reader_.BlockHoldsNul();
  ++hits_;
  // Only the first hit of a line gives the line's text.
  if (where.line != previousLine_) {
    previousLine_ = where.line;
    if (where.text) {
      char line[CDiveOptions::kLineTextMax];
      AddText(step, std::string_view(line, CutLineText(line, where.text, where.available)));
    }
  }
  record_->steps.push_back(step);
  return DeliverWhenLarge();
}

int CFileRecorder::SettleFile(int verdict) {
  if (stopped_) return 0;
  CRecordedStep step;
  step.kind = CRecordedStep::Kind::kSettle;
  step.value = static_cast<int8_t>(verdict);
  record_->steps.push_back(step);
  return DeliverWhenLarge();
}

void CFileRecorder::WithdrawLastProvisionalHit() {
  if (stopped_) return;
  // A later hit in the withdrawn line starts a line entry of its own.
  previousLine_ = -1;
  CRecordedStep step;
  step.kind = CRecordedStep::Kind::kWithdraw;
  record_->steps.push_back(step);
}
