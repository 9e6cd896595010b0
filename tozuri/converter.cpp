#include "tozuri/converter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "tozuri/library_state.h"
#include "tozuri/text_run.h"
#include "tozuri/utf16_detect.h"

namespace tozuri {

namespace {
// Undecided input is held in memory from its first non-ASCII byte; beyond this
// much the best score decides, so that a huge file of sparse non-ASCII bytes
// cannot exhaust memory.
constexpr size_t kMaxUndecidedBytes = size_t{16} << 20;

// JIS input is rewritten even for no output code or JIS (its pairs and shift
// sequences come out in one form); every other code reaches every other
// output code, through Shift_JIS where it has no conversion of its own.
// Text already in the output code, or with none asked for, passes through.
bool HasConversion(int inputCode, int outputCode) {
  if (inputCode == kJis) return outputCode >= kAscii && outputCode <= kUtf8;
  return inputCode > kAscii && outputCode > kAscii && inputCode != outputCode;
}
}  // namespace

bool CTozuri::Open(const std::string& path) {
  started_ = false;
  return window_.Open(path);
}

void CTozuri::OpenBytes(const uint8_t* bytes, size_t size) {
  started_ = false;
  window_.OpenBytes(bytes, size);
}

void CTozuri::Start(int length) {
  window_.Rewind();
  readSize_ = static_cast<size_t>(length);
  detector_.Reset();
  invalid_.Reset(true);
  output_ = OutputState{options_.lineEnd, options_.kanjiIn, options_.kanjiOut, JisMode::kAscii};
  jisInput_ = JisInputState{};
  inputCode_ = kAscii;
  passThrough_ = rawUnchanged_ = markSet_ = finished_ = utf16Checked_ = false;
  mark_ = 0;
  delivered_ = 0;
  started_ = true;
  if (options_.inputCode != kAscii) SetInputCode(options_.inputCode);
}

void CTozuri::SetInputCode(int code) {
  inputCode_ = code;
  passThrough_ = !HasConversion(code, options_.outputCode);
}

int CTozuri::Read(uint8_t* dest, int length, int32_t* stats) {
  if (stats) stats[0] = 0;
  if (!window_.IsOpen() || dest == nullptr || length <= 0) return 0;
  if (!started_) Start(length);
  const bool check = options_.mode == Mode::kCheck;
  if (!IsEOF() && !(check && inputCode_ != kAscii)) {
    if (delivered_ > 0) invalid_.Disarm();
    OutputWriter out(dest, length, output_);
    const ReadEnd end = ConvertInto(out, stats);
    out.SaveState();
    if (end == ReadEnd::kEmpty) return 0;
    delivered_ += out.Written();
    if (stats && !check && inputCode_ > kAscii) stats[0] = kReadEndedNormally;
    if (stats && check) std::copy_n(detector_.scores(), 4, stats);
    return out.Written();
  }
  if (stats && check) std::copy_n(detector_.scores(), 4, stats);
  return 0;
}

CTozuri::ReadEnd CTozuri::ConvertInto(OutputWriter& out, int32_t* stats) {
  for (;;) {
    PumpOneMessage();
    if (passThrough_) {
      CopyRaw(out);
      return ReadEnd::kDone;
    }
    const size_t pos = window_.pos(), end = window_.end();
    const bool holding = Undecided() && markSet_;
    if (end - pos < kLookAhead && !window_.at_file_end()) {
      if (holding && end - mark_ >= kMaxUndecidedBytes) {
        ReadEnd result = Decide(detector_.BestCode(), stats);
        if (result != ReadEnd::kRestart) return result;
      } else {
        Refill();
      }
      continue;
    }
    if (pos >= end) {
      if (!holding) return ReadEnd::kDone;
      ReadEnd result = Decide(detector_.BestCode(), stats);
      if (result != ReadEnd::kRestart) return result;
      continue;
    }
    if (!out.HasRoom() && !holding) {
      // Leading text filled the block. Detection goes on in the next read,
      // or at once in check mode, whose text nobody reads: a long ASCII
      // start (a licence header, say) decides nothing about the rest.
      if (!(Undecided() && options_.mode == Mode::kCheck)) return ReadEnd::kDone;
      out.Discard();
      continue;
    }
    int decided = kAscii;
    StepEnd step = RunStep(out, &decided);
    if (step == StepEnd::kBinary) {
      ReadEnd result = BecomeBinary(out, stats);
      if (result != ReadEnd::kRestart) return result;
    } else if (decided != kAscii) {
      ReadEnd result = Decide(decided, stats);
      if (result != ReadEnd::kRestart) return result;
    }
  }
}

void CTozuri::Refill() {
  const bool holding = Undecided() && markSet_;
  size_t shift = 0;
  size_t got = window_.Fill(readSize_, holding ? mark_ : window_.pos(), &shift);
  if (markSet_) mark_ -= shift;
  if (got == 0) return;
  invalid_.set_last_fill(got);
  if (delivered_ == 0) detector_.SetThresholdFromFill(got);
}

void CTozuri::RestartFromFileStart(OutputWriter& out) {
  window_.Rewind();
  markSet_ = false;
  jisInput_ = JisInputState{};
  out.Discard();
}

CTozuri::ReadEnd CTozuri::Decide(int code, int32_t* stats) {
  if (options_.mode == Mode::kCheck) {
    inputCode_ = code;
    return ReadEnd::kDone;
  }
  if (code != kAscii && HasConversion(code, options_.outputCode)) {
    SetInputCode(code);
    window_.set_pos(mark_);
    markSet_ = false;
    invalid_.Reset(delivered_ == 0);
    return ReadEnd::kRestart;
  }
  inputCode_ = code;
  // Once text went out the caller cannot read the file itself any more, so
  // only an untouched stream reports the missing conversion.
  if (code != kAscii && stats && delivered_ == 0) {
    stats[0] = kReadNoConversion;
    finished_ = true;
    return ReadEnd::kEmpty;
  }
  // Everything before the mark went out as it is; the rest follows unchanged.
  passThrough_ = true;
  window_.set_pos(mark_);
  markSet_ = false;
  return ReadEnd::kRestart;
}

CTozuri::ReadEnd CTozuri::BecomeBinary(OutputWriter& out, int32_t* stats) {
  inputCode_ = kBinary;
  if (options_.mode == Mode::kCheck) return ReadEnd::kDone;
  if (stats) {
    stats[0] = kReadBinary;
    finished_ = true;
    return ReadEnd::kEmpty;
  }
  passThrough_ = rawUnchanged_ = true;
  RestartFromFileStart(out);
  return ReadEnd::kRestart;
}

StepEnd CTozuri::RunStep(OutputWriter& out, int* decided) {
  const uint8_t* data = window_.data();
  const size_t end = window_.end();
  const bool final = window_.at_file_end();
  DecodeContext cx{data + window_.pos(), data + (final ? end : end - 2), data + end, final, out, invalid_,
                   options_.gaiji, options_.searchText};
  StepEnd step = Undecided() ? DetectStep(cx, decided) : DecodeStep(cx);
  window_.set_pos(std::min(static_cast<size_t>(cx.p - data), end));
  return step;
}

// Leading text goes out at once. Kept line ends make it a plain copy, which
// matters because a long ASCII start is read through here to its end.
const uint8_t* CTozuri::DeliverLeadingText(DecodeContext& cx) const {
  const uint8_t* p = cx.p;
  if (output_.lineEnd != LineEnd::kKeep) {
    while (p < cx.stop && cx.out.HasRoom() && Is(*p, kText)) p += cx.out.Text<false>(p);
    return p;
  }
  const ptrdiff_t room = cx.out.end() - cx.out.cursor() - OutputWriter::kReserve;
  const uint8_t* limit = room > cx.stop - p ? cx.stop : p + std::max<ptrdiff_t>(room, 0);
  p = SkipText(p, limit);
  std::memcpy(cx.out.cursor(), cx.p, static_cast<size_t>(p - cx.p));
  cx.out.set_cursor(cx.out.cursor() + (p - cx.p));
  return p;
}

// UTF-16 is told at the start of the file, before any of its bytes could go
// out as 8-bit text; the window first takes in as much as the test needs.
int CTozuri::Utf16CodeAtStart() {
  utf16Checked_ = true;
  while (window_.end() < kUtf16Probe && !window_.at_file_end()) Refill();
  return Utf16CodeOf(window_.data(), std::min(window_.end(), kUtf16Probe),
                     window_.at_file_end() && window_.end() <= kUtf16Probe);
}

StepEnd CTozuri::DetectStep(DecodeContext& cx, int* decided) {
  if (!utf16Checked_ && delivered_ == 0 && window_.pos() == 0) {
    if (int code = Utf16CodeAtStart(); code != kAscii) {
      markSet_ = true;
      mark_ = 0;
      *decided = code;
      return StepEnd::kInput;
    }
    return StepEnd::kInput;  // the window may have grown: look again
  }
  const uint8_t* p = cx.p;
  if (!markSet_) {
    p = DeliverLeadingText(cx);
    cx.p = p;
    if (p >= cx.stop) return StepEnd::kInput;
    if (!cx.out.HasRoom()) return StepEnd::kOutput;
    markSet_ = true;
    mark_ = static_cast<size_t>(p - window_.data());
    if (delivered_ == 0 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
      *decided = kUtf8;
      return StepEnd::kInput;
    }
  }
  for (;;) {
    const uint8_t* text = p;
    p = SkipText(p, cx.stop);
    if (p != text) detector_.PassText();
    if (p >= cx.stop) break;
    if (kByteClass[*p] == 0) {
      detector_.PassInvalid(*p);
      ++p;
      if (cx.invalid.Add()) {
        cx.p = p;
        return StepEnd::kBinary;
      }
      continue;
    }
    int consumed = 1;
    int code = detector_.Step(p, &consumed);
    p += consumed;
    if (code != kAscii) {
      *decided = code;
      break;
    }
  }
  cx.p = p;
  return StepEnd::kInput;
}

namespace {
template <int kOut>
StepEnd DecodeInto(int inputCode, DecodeContext& cx, JisInputState& jisInput) {
  switch (inputCode) {
    case kJis:
      return DecodeJis<kOut>(cx, jisInput);
    case kEuc:
      return DecodeEuc<kOut>(cx);
    case kSjis:
      return DecodeSjis<kOut>(cx);
    case kUtf8:
      return DecodeUtf8<kOut>(cx);
    case kUtf16Le:
      return DecodeUtf16<kOut, false>(cx);
    default:
      return DecodeUtf16<kOut, true>(cx);
  }
}
}  // namespace

// Only pairs with a conversion get here (the others pass through), and JIS
// input with no output code is rewritten as JIS.
StepEnd CTozuri::DecodeStep(DecodeContext& cx) {
  switch (options_.outputCode) {
    case kEuc:
      return DecodeInto<kEuc>(inputCode_, cx, jisInput_);
    case kSjis:
      return DecodeInto<kSjis>(inputCode_, cx, jisInput_);
    case kUtf8:
      return DecodeInto<kUtf8>(inputCode_, cx, jisInput_);
    default:
      return DecodeInto<kJis>(inputCode_, cx, jisInput_);
  }
}

void CTozuri::CopyRaw(OutputWriter& out) {
  const bool rewrite = output_.lineEnd != LineEnd::kKeep && !rawUnchanged_;
  const size_t need = rewrite ? 2 : 1;  // a rewritten line end may take two bytes
  for (;;) {
    const size_t pos = window_.pos(), end = window_.end();
    const bool atFileEnd = window_.at_file_end();
    if (!rewrite && pos >= end && !atFileEnd) {
      // Nothing is held back: the file's bytes go straight to the destination.
      const size_t room = static_cast<size_t>(out.end() - out.cursor());
      if (room == 0) return;
      out.set_cursor(out.cursor() + window_.ReadPast(out.cursor(), room));
      continue;
    }
    if (end - pos < need && !atFileEnd) {
      Refill();
      continue;
    }
    if (pos >= end || static_cast<size_t>(out.end() - out.cursor()) < need) return;
    const uint8_t* data = window_.data();
    if (!rewrite) {
      size_t n = std::min(end - pos, static_cast<size_t>(out.end() - out.cursor()));
      std::memcpy(out.cursor(), data + pos, n);
      out.set_cursor(out.cursor() + n);
      window_.set_pos(pos + n);
      continue;
    }
    const uint8_t* p = data + pos;
    const uint8_t* stop = data + (atFileEnd ? end : end - 1);
    while (p < stop && out.end() - out.cursor() >= 2) p += out.Text<false>(p);
    window_.set_pos(static_cast<size_t>(p - data));
  }
}

int CTozuri::Detect(int32_t* percent) {
  std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[options_.readSize]);
  if (!scratch) return kAllocationError;
  // The check runs as a first read of its own; the next real read starts over.
  struct CheckModeScope {
    CTozuri& self;
    Mode saved;
    ~CheckModeScope() {
      self.options_.mode = saved;
      self.started_ = false;
    }
  } scope{*this, options_.mode};
  options_.mode = Mode::kCheck;
  started_ = false;
  Read(scratch.get(), options_.readSize, nullptr);
  if (percent) ScoresToPercent(detector_.scores(), percent);
  return inputCode_;
}

}  // namespace tozuri
