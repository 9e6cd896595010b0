// The conversion loops, one per input code, each built for one output code.
// A loop runs until the input slice or the destination's room ends, or until
// too many invalid bytes make the data count as binary.
#pragma once

#include <cstdint>

#include "tozuri/byte_class.h"
#include "tozuri/cp932_tables.h"
#include "tozuri/gaiji_table.h"
#include "tozuri/jis_mapping.h"
#include "tozuri/output_writer.h"

namespace tozuri {

enum class StepEnd { kInput, kOutput, kBinary };

// Counts invalid bytes; reports when the data should count as binary.
class InvalidCounter {
 public:
  void Reset(bool armed) {
    count_ = 0;
    armed_ = armed;
  }
  void Disarm() { armed_ = false; }
  void set_last_fill(size_t bytes) { lastFill_ = bytes; }
  // True when the count is above 10 and above a fifth of the last fill
  // while nothing has been delivered yet.
  bool Add() {
    ++count_;
    return armed_ && count_ > 10 && static_cast<size_t>(count_) * 5 > lastFill_;
  }

 private:
  int count_ = 0;
  bool armed_ = false;
  size_t lastFill_ = 0;
};

// The JIS input's shift state, which lasts from one read to the next.
struct JisInputState {
  JisMode mode = JisMode::kAscii;
  JisMode beforeShift = JisMode::kAscii;  // the mode SI returns to
};

// The loops work on copies of the cursor and the writer, which the compiler
// then keeps in registers, and store them back when they end.
struct DecodeContext {
  const uint8_t* p;
  const uint8_t* stop;  // p[0..2] are readable while p < stop
  OutputWriter& out;
  InvalidCounter& invalid;
  bool gaiji;
};

namespace detail {

// Writes a JIS X 0208 character (both bytes 0x21-0x7E) in the output code.
template <int kOut>
inline void PutJis(OutputWriter& out, unsigned jis) {
  if constexpr (kOut == kSjis) {
    out.Put2(JisToSjisValid(jis));
  } else if constexpr (kOut == kEuc) {
    out.Put2(jis | 0x8080);
  } else if constexpr (kOut == kUtf8) {
    unsigned sjis = JisToSjisValid(jis);
    if (uint32_t utf8 = Cp932Tables::Get().Utf8OfPair(static_cast<uint8_t>(sjis >> 8), static_cast<uint8_t>(sjis)))
      out.PutPackedUtf8(utf8);
  } else {
    out.JisPair(jis);
  }
}

// Writes a half-width katakana byte (A1-DF) in the output code.
template <int kOut>
inline void PutKana(OutputWriter& out, uint8_t kana) {
  if constexpr (kOut == kSjis) {
    out.Put(kana);
  } else if constexpr (kOut == kEuc) {
    out.Put(0x8E);
    out.Put(kana);
  } else if constexpr (kOut == kUtf8) {
    out.PutCodePoint(0xFF61 + kana - 0xA1);
  } else {
    out.JisKana(kana);
  }
}

// "*" for an invalid byte; true when the data now counts as binary.
template <int kOut>
inline bool Invalid(OutputWriter& out, InvalidCounter& invalid) {
  out.Marks<kOut == kJis>(1);
  return invalid.Add();
}

// Length of a recognised JIS escape sequence at p and the mode it selects;
// 0 for any other sequence.
inline int JisEscape(const uint8_t* p, JisMode* mode) {
  if (p[1] == '$' && (p[2] == 'B' || p[2] == '@')) return *mode = JisMode::kKanji, 3;
  if (p[1] == 'K') return *mode = JisMode::kKanji, 2;
  if (p[1] == '(' && (p[2] == 'J' || p[2] == 'B')) return *mode = JisMode::kAscii, 3;
  if (p[1] == 'H') return *mode = JisMode::kAscii, 2;
  return 0;
}

}  // namespace detail

// JIS input. kOut is kJis for JIS and for no output code.
template <int kOut>
StepEnd DecodeJis(DecodeContext& cx, JisInputState& in) {
  constexpr bool kJisOut = kOut == kJis;
  const uint8_t* p = cx.p;
  const uint8_t* const stop = cx.stop;
  OutputWriter out = cx.out;
  StepEnd end = StepEnd::kInput;
  while (p < stop) {
    if (!out.HasRoom()) {
      end = StepEnd::kOutput;
      break;
    }
    uint8_t b = *p;
    uint16_t c = kByteClass[b];
    bool valid = true;
    if (c & kControl) {
      if (b == kSO) {
        if (in.mode != JisMode::kKana) in.beforeShift = in.mode;
        in.mode = JisMode::kKana;
        ++p;
      } else if (b == kSI) {
        if (in.mode == JisMode::kKana) in.mode = in.beforeShift;
        ++p;
      } else if (int n = detail::JisEscape(p, &in.mode)) {
        p += n;
      } else {
        ++p;
        valid = false;
      }
    } else if (in.mode == JisMode::kKanji && (c & kJisByte)) {
      if (Is(p[1], kJisByte)) {
        detail::PutJis<kOut>(out, unsigned{b} << 8 | p[1]);
        p += 2;
      } else {
        ++p;
        valid = false;
      }
    } else if (in.mode == JisMode::kKana && (c & kJisByte)) {
      valid = Is(b | 0x80, kKana);
      if (valid) detail::PutKana<kOut>(out, b | 0x80);
      ++p;
    } else if (c & kText) {
      p += out.Text<kJisOut>(p);
    } else {
      valid = (c & kKana) != 0;  // eight-bit katakana
      if (valid) detail::PutKana<kOut>(out, b);
      ++p;
    }
    if (!valid && detail::Invalid<kOut>(out, cx.invalid)) {
      end = StepEnd::kBinary;
      break;
    }
  }
  cx.p = p;
  cx.out = out;
  return end;
}

// EUC-JP input to JIS or Shift_JIS.
template <int kOut>
StepEnd DecodeEuc(DecodeContext& cx) {
  constexpr bool kJisOut = kOut == kJis;
  const uint8_t* p = cx.p;
  const uint8_t* const stop = cx.stop;
  OutputWriter out = cx.out;
  StepEnd end = StepEnd::kInput;
  while (p < stop) {
    if (!out.HasRoom()) {
      end = StepEnd::kOutput;
      break;
    }
    uint8_t b = *p;
    uint16_t c = kByteClass[b];
    bool valid = true;
    if (c & kText) {
      p += out.Text<kJisOut>(p);
    } else if ((c & kEucByte) && Is(p[1], kEucByte)) {
      detail::PutJis<kOut>(out, (unsigned{b} << 8 | p[1]) & 0x7F7F);
      p += 2;
    } else if (b == 0x8E) {
      valid = Is(p[1], kKana);
      if (valid) detail::PutKana<kOut>(out, p[1]);
      p += valid ? 2 : 1;
    } else if (b == 0x8F) {
      // A JIS X 0212 character: the gaiji table or "**".
      const bool complete = Is(p[1], kEucByte) && Is(p[2], kEucByte);
      const uint16_t sjis = complete && cx.gaiji ? GaijiEucToSjis(static_cast<uint16_t>(p[1] << 8 | p[2])) : 0;
      valid = complete && (!cx.gaiji || sjis != 0);
      if (valid && kOut == kSjis && sjis != 0)
        out.Put2(sjis);
      else if (valid)
        out.Marks<kJisOut>(2);
      p += complete ? 3 : 1;
    } else {
      // A lone EUC byte or a byte of no class is invalid; the other bytes
      // (80-8D, 90-A0, SO, SI, ESC) are dropped.
      valid = c != 0 && (c & kEucByte) == 0;
      ++p;
    }
    if (!valid && detail::Invalid<kOut>(out, cx.invalid)) {
      end = StepEnd::kBinary;
      break;
    }
  }
  cx.p = p;
  cx.out = out;
  return end;
}

// Shift_JIS input to JIS, EUC or UTF-8.
template <int kOut>
StepEnd DecodeSjis(DecodeContext& cx) {
  constexpr bool kJisOut = kOut == kJis;
  const uint8_t* p = cx.p;
  const uint8_t* const stop = cx.stop;
  OutputWriter out = cx.out;
  StepEnd end = StepEnd::kInput;
  while (p < stop) {
    if (!out.HasRoom()) {
      end = StepEnd::kOutput;
      break;
    }
    uint8_t b = *p;
    uint16_t c = kByteClass[b];
    bool valid = true;
    if (c & kText) {
      p += out.Text<kJisOut>(p);
    } else if ((c & kSjisLead) && Is(p[1], kSjisTrail)) {
      if constexpr (kOut == kUtf8) {
        if (uint32_t utf8 = Cp932Tables::Get().Utf8OfPair(b, p[1])) out.PutPackedUtf8(utf8);
      } else {
        unsigned sjis = unsigned{b} << 8 | p[1];
        if (unsigned jis = SjisToJis(sjis)) {
          detail::PutJis<kOut>(out, jis);
        } else if (kOut == kEuc && cx.gaiji && sjis >= kSjisGaijiFirst && sjis <= kSjisGaijiLast &&
                   kSjisGaijiToEuc[sjis - kSjisGaijiFirst] != 0) {
          unsigned euc = kSjisGaijiToEuc[sjis - kSjisGaijiFirst];
          if (euc != 0xA2CC && euc != 0xA2E8) out.Put(0x8F);
          out.Put2(euc);
        } else {
          out.Marks<kJisOut>(2);
        }
      }
      p += 2;
    } else if (c & kKana) {
      detail::PutKana<kOut>(out, b);
      ++p;
    } else {
      valid = false;
      ++p;
    }
    if (!valid && detail::Invalid<kOut>(out, cx.invalid)) {
      end = StepEnd::kBinary;
      break;
    }
  }
  cx.p = p;
  cx.out = out;
  return end;
}

// UTF-8 input to Shift_JIS.
inline StepEnd DecodeUtf8(DecodeContext& cx) {
  const Cp932Tables& tables = Cp932Tables::Get();
  const uint8_t* p = cx.p;
  const uint8_t* const stop = cx.stop;
  OutputWriter out = cx.out;
  StepEnd end = StepEnd::kInput;
  while (p < stop) {
    if (!out.HasRoom()) {
      end = StepEnd::kOutput;
      break;
    }
    uint8_t b = *p;
    uint16_t c = kByteClass[b];
    bool valid = true;
    unsigned codePoint = 0x10000;  // none
    if (c & kText) {
      p += out.Text<false>(p);
    } else if (c & kUtf8Lead2) {
      valid = Is(p[1], kUtf8Cont);
      if (valid) codePoint = (b & 0x1Fu) << 6 | (p[1] & 0x3Fu);
      p += valid ? 2 : 1;
    } else if (c & kUtf8Lead3) {
      valid = Is(p[1], kUtf8Cont) && Is(p[2], kUtf8Cont);
      if (valid) codePoint = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      p += valid ? 3 : 1;
    } else {
      valid = c != 0;  // stray continuations and other leads are dropped
      ++p;
    }
    if (codePoint < 0x10000 && codePoint != 0xFEFF) {
      uint16_t sjis = tables.SjisOf(static_cast<uint16_t>(codePoint));
      if (sjis == Cp932Tables::kNoSjis)
        out.Marks<false>(2);
      else if (sjis < 0x100)
        out.Put(static_cast<uint8_t>(sjis));
      else
        out.Put2(sjis);
    }
    if (!valid && detail::Invalid<kSjis>(out, cx.invalid)) {
      end = StepEnd::kBinary;
      break;
    }
  }
  cx.p = p;
  cx.out = out;
  return end;
}

}  // namespace tozuri
