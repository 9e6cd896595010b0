// CTozuri: one source file read block by block, its code detected and its
// text delivered in the requested output code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tozuri/decoders.h"
#include "tozuri/detector.h"
#include "tozuri/input_window.h"
#include "tozuri/options.h"
#include "tozuri/output_writer.h"
#include "tozuri/result_codes.h"

namespace tozuri {

// Values of the statistics record's first integer.
constexpr int32_t kReadEndedNormally = 1;
constexpr int32_t kReadBinary = -2;
constexpr int32_t kReadNoConversion = -3;

class CTozuri {
 public:
  CTozuri() = default;
  virtual ~CTozuri() = default;
  CTozuri(const CTozuri&) = delete;
  CTozuri& operator=(const CTozuri&) = delete;

  Options& options() { return options_; }
  const Options& options() const { return options_; }

  // Opens the source and resets everything but the options.
  bool Open(const std::string& path);
  // The same for bytes in memory, which must outlive the converter.
  void OpenBytes(const uint8_t* bytes, size_t size);
  // Places up to length converted bytes; 0 at the end. stats (four integers,
  // may be null) receives the outcome. Throws std::bad_alloc when the window
  // cannot grow.
  int Read(uint8_t* dest, int length, int32_t* stats);
  bool IsEOF() const { return finished_ || window_.Exhausted(); }
  // Runs one check-mode read; returns the input code, or kAllocationError.
  // percent (may be null) receives the scores as percentages of the largest.
  int Detect(int32_t* percent);
  int InputCode() const { return inputCode_; }
  bool HasRead() const { return started_; }

 private:
  enum class ReadEnd { kDone, kRestart, kEmpty };

  void Start(int length);
  void SetInputCode(int code);
  bool Undecided() const { return inputCode_ == kAscii && !passThrough_; }
  void Refill();
  void RestartFromFileStart(OutputWriter& out);
  ReadEnd ConvertInto(OutputWriter& out, int32_t* stats);
  ReadEnd Decide(int code, int32_t* stats);
  ReadEnd BecomeBinary(OutputWriter& out, int32_t* stats);
  StepEnd RunStep(OutputWriter& out, int* decided);
  const uint8_t* DeliverLeadingText(DecodeContext& cx) const;
  int Utf16CodeAtStart();
  StepEnd DetectStep(DecodeContext& cx, int* decided);
  StepEnd DecodeStep(DecodeContext& cx);
  void CopyRaw(OutputWriter& out);

  Options options_;
  InputWindow window_;
  Detector detector_;
  InvalidCounter invalid_;
  OutputState output_;
  JisInputState jisInput_;
  size_t readSize_ = kDefaultReadSize;
  int inputCode_ = kAscii;
  bool started_ = false;
  bool finished_ = false;
  bool passThrough_ = false;
  bool rawUnchanged_ = false;  // binary data: no line-end rewriting either
  bool utf16Checked_ = false;  // the start of the file was looked at for UTF-16
  bool markSet_ = false;       // the first non-ASCII byte was seen
  size_t mark_ = 0;            // its index in the window
  int64_t delivered_ = 0;
};

}  // namespace tozuri
