// A candidate file's finished record: what the matcher told the result list
// while it read the file (entries begun, hits with their lines and texts,
// verdicts, withdrawn hits, a read error), kept in order so that the driver
// can append it to the result later, on its own thread, exactly as if the
// list had heard it at once. CFileRecorder is the reader a matcher reads a
// file through while its record is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/dive/file_reader.h"
#include "kelpra/keywords/grep_reader.h"

// One thing the matcher told the result list.
struct CRecordedStep {
  enum class Kind : uint8_t { kBeginEntry, kHit, kSettle, kWithdraw, kReadError };
  Kind kind = Kind::kHit;
  int8_t value = 0;  // the entry's or the hit's kind, or the verdict
  bool blockHoldsNul = false;
  int length = 0;
  int line = 0;
  uint32_t textAt = 0;  // in CFileRecord::texts: a hit's line text, a read error's reason
  uint32_t textLength = 0;
  int64_t offset = 0;
  int64_t textOffset = 0;
  int64_t blockOffset = 0;
};

// A hit as the result list takes it.
struct CRecordedHit {
  int64_t offset = 0;
  int length = 0;
  int kind = 1;
  int line = 0;
  std::string_view text;  // the line's, at the first hit of a line

  int64_t textOffset = 0;
  bool blockHoldsNul = false;
  int64_t blockOffset = 0;  // of the block it was found in
};

struct CFileRecord {
  bool opened = false;
  int openError = 0;  // errno when the file could not be opened
  std::vector<CRecordedStep> steps;
  std::string texts;
  int searchResult = 1;  // the matcher's: 0 it stopped the dive
  bool finished = false;  // the file was read to its end (or the matcher stopped)
  // Whether the file's entry, binary or not, could no longer change when
  // the record was delivered; asked only of a file with many hit lines.
  bool finalUnlessBinary = false;
  bool finalIfBinary = false;
  std::string codeLabel;  // the converter's label when the record was delivered

  // Empties it for the next file; the buffers stay.
  void Reset();
  // Hands out the steps appended so far and forgets them; the buffers stay.
  void ForgetSteps();
  size_t Bytes() const { return steps.size() * sizeof(CRecordedStep) + texts.size(); }
  CRecordedHit Hit(const CRecordedStep& step) const;
  std::string_view Text(const CRecordedStep& step) const { return std::string_view(texts).substr(step.textAt, step.textLength); }
};

// Takes the steps a record holds so far: 1 go on, 0 the dive stops.
class CRecordSink {
 public:
  virtual ~CRecordSink() = default;
  virtual int Deliver(CFileRecord& record) = 0;
};

class CFileRecorder : public CGrepReader {
 public:
  // A record holding this many bytes of steps is delivered before the file
  // ends, so a file with a great many hit lines needs no more memory.
  static constexpr size_t kDeliverBytes = 256 * 1024;

  CFileRecorder(CFileReader& reader, std::function<int()> checkCancel)
      : reader_(reader), checkCancel_(std::move(checkCancel)) {}

  // Records into record the reading of the file open in the reader; sink
  // takes the record whenever it grows large.
  void Begin(CFileRecord& record, CRecordSink& sink);
  // After the matcher's search, which returned searchResult: delivers the
  // rest, and returns 0 when the dive stops.
  int Finish(int searchResult);

  const CGrepBlock& Block() const override { return reader_.Block(); }
  int ReadNext() override;
  int CheckCancel() override { return checkCancel_(); }
  int BeginFileEntry(int kind) override;
  int AddHit(int64_t offset, int length, const unsigned char* position, int kind) override;
  int SettleFile(int verdict) override;
  void WithdrawLastProvisionalHit() override;

 private:
  // Delivers when the record has grown large: 0 when the dive stops.
  int DeliverWhenLarge();
  int Deliver();
  void AddText(CRecordedStep& step, std::string_view text);

  CFileReader& reader_;
  std::function<int()> checkCancel_;
  CFileRecord* record_ = nullptr;
  CRecordSink* sink_ = nullptr;
  bool stopped_ = false;  // a delivery stopped the dive: nothing more is recorded
  int previousLine_ = -1;  // of the last hit, whose line text was cut
  int hits_ = 0;
  // The result list asks whether a file's entry is final only once this
  // many of its entries have piled up.
  static constexpr int kEntriesAsked = 4000;
};
