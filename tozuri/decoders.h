// The conversion loops, one per input code, each built for one output code.
// A loop runs until the input slice or the destination's room ends, or until
// too many invalid bytes make the data count as binary.
#pragma once

#include <cstdint>
#include <string>

#include "platform/unicode/unicode_to_sjis.h"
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
  const uint8_t* end;   // the end of the bytes read
  bool final;           // they are the last of the file
  OutputWriter& out;
  InvalidCounter& invalid;
  bool gaiji;
  bool searchText;  // Shift_JIS for a search: see Options::searchText
};

// The bytes a decoding step may look at from where it starts; the window is
// refilled before fewer are left.
constexpr int kLookAhead = 4;

namespace detail {

static_assert(platform::kLongestSjisForm <= OutputWriter::kReserve + 1, "a folded character fits one step");

// Text a search reads gets the substitute the whole system uses where a
// user's conversion shows count asterisks: those would be keyword wildcards.
template <int kOut>
inline void Unrepresentable(OutputWriter& out, bool searchText, int count) {
  if (kOut == kSjis && searchText) {
    for (char b : platform::kSjisSubstitute) out.Put(static_cast<uint8_t>(b));
  } else {
    out.Marks<kOut == kJis>(count);
  }
}

// A Unicode character that code page 932 lacks, in text for a search: its
// fold, or the substitute. Rare, so kept out of the loop.
[[gnu::noinline, gnu::cold]] inline void PutFolded(OutputWriter& out, char32_t codePoint) {
  std::string form;
  platform::AppendUnicodeAsSjis(codePoint, form);
  for (char b : form) out.Put(static_cast<uint8_t>(b));
}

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

// Writes a character given by its Shift_JIS code (one byte below 0x100,
// Cp932Tables::kNoSjis for none) in the output code: the way every input
// that is not JIS X 0208 by nature reaches JIS, EUC and UTF-8.
template <int kOut>
inline void PutSjis(OutputWriter& out, uint16_t sjis, bool gaiji) {
  constexpr bool kJisOut = kOut == kJis;
  if (sjis == Cp932Tables::kNoSjis) {
    out.Marks<kJisOut>(2);
  } else if (sjis < 0x80) {
    if constexpr (kJisOut) out.ToAscii();
    out.Put(static_cast<uint8_t>(sjis));
  } else if (sjis < 0x100) {
    if (Is(static_cast<uint8_t>(sjis), kKana))
      PutKana<kOut>(out, static_cast<uint8_t>(sjis));
    else if (kOut == kSjis)
      out.Put(static_cast<uint8_t>(sjis));
    else
      out.Marks<kJisOut>(1);
  } else if constexpr (kOut == kSjis) {
    out.Put2(sjis);
  } else if constexpr (kOut == kUtf8) {
    if (uint32_t utf8 = Cp932Tables::Get().Utf8OfPair(static_cast<uint8_t>(sjis >> 8), static_cast<uint8_t>(sjis)))
      out.PutPackedUtf8(utf8);
    else
      out.Marks<false>(2);
  } else if (unsigned jis = SjisToJis(sjis)) {
    PutJis<kOut>(out, jis);
  } else if (kOut == kEuc && gaiji && sjis >= kSjisGaijiFirst && sjis <= kSjisGaijiLast &&
             kSjisGaijiToEuc[sjis - kSjisGaijiFirst] != 0) {
    unsigned euc = kSjisGaijiToEuc[sjis - kSjisGaijiFirst];
    if (euc != 0xA2CC && euc != 0xA2E8) out.Put(0x8F);
    out.Put2(euc);
  } else {
    out.Marks<kJisOut>(2);
  }
}

// Writes a Unicode character in the output code: UTF-8 directly, the
// others through its Shift_JIS form (folded in text for a search).
template <int kOut>
inline void PutUnicode(OutputWriter& out, const Cp932Tables& tables, char32_t codePoint, const DecodeContext& cx) {
  if constexpr (kOut == kUtf8) {
    out.PutCodePoint(codePoint);
  } else {
    const uint16_t sjis =
        codePoint <= 0xFFFF ? tables.SjisOf(static_cast<uint16_t>(codePoint)) : Cp932Tables::kNoSjis;
    if (kOut == kSjis && cx.searchText && sjis == Cp932Tables::kNoSjis)
      PutFolded(out, codePoint);
    else
      PutSjis<kOut>(out, sjis, cx.gaiji);
  }
}

// "*" for an invalid byte; true when the data now counts as binary.
template <int kOut>
inline bool Invalid(OutputWriter& out, InvalidCounter& invalid, bool searchText) {
  Unrepresentable<kOut>(out, searchText, 1);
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


// The loop every decoder shares: it stops when the destination is full or
// when invalid bytes make the data count as binary. decodeOne(p, out) takes
// one character (or a run of text) at p, advances p past it and returns
// false when the bytes were invalid; it is always inlined, since a call per
// character would cost more than the character.
template <int kOut, class DecodeOne>
inline StepEnd RunDecoder(DecodeContext& cx, DecodeOne&& decodeOne) {
  const uint8_t* p = cx.p;
  const uint8_t* const stop = cx.stop;
  OutputWriter out = cx.out;
  StepEnd end = StepEnd::kInput;
  while (p < stop) {
    if (!out.HasRoom()) {
      end = StepEnd::kOutput;
      break;
    }
    if (!decodeOne(p, out) && Invalid<kOut>(out, cx.invalid, cx.searchText)) {
      end = StepEnd::kBinary;
      break;
    }
  }
  cx.p = p;
  cx.out = out;
  return end;
}

}  // namespace detail

// JIS input. kOut is kJis for JIS and for no output code.
template <int kOut>
StepEnd DecodeJis(DecodeContext& cx, JisInputState& in) {
  constexpr bool kJisOut = kOut == kJis;
  return detail::RunDecoder<kOut>(cx, [&in](const uint8_t*& p, OutputWriter& out) __attribute__((always_inline)) {
    const uint8_t b = *p;
    const uint16_t c = kByteClass[b];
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
        return false;
      }
      return true;
    }
    if (in.mode == JisMode::kKanji && (c & kJisByte)) {
      if (!Is(p[1], kJisByte)) {
        ++p;
        return false;
      }
      detail::PutJis<kOut>(out, unsigned{b} << 8 | p[1]);
      p += 2;
      return true;
    }
    if (in.mode == JisMode::kKana && (c & kJisByte)) {
      ++p;
      if (!Is(b | 0x80, kKana)) return false;
      detail::PutKana<kOut>(out, b | 0x80);
      return true;
    }
    if (c & kText) {
      p += out.Text<kJisOut>(p);
      return true;
    }
    ++p;
    if (!(c & kKana)) return false;  // eight-bit katakana is the only other text
    detail::PutKana<kOut>(out, b);
    return true;
  });
}

// EUC-JP input to JIS, Shift_JIS or UTF-8.
template <int kOut>
StepEnd DecodeEuc(DecodeContext& cx) {
  constexpr bool kJisOut = kOut == kJis;
  return detail::RunDecoder<kOut>(cx, [&cx](const uint8_t*& p, OutputWriter& out) __attribute__((always_inline)) {
    const uint8_t b = *p;
    const uint16_t c = kByteClass[b];
    if (c & kText) {
      p += out.Text<kJisOut>(p);
      return true;
    }
    if ((c & kEucByte) && Is(p[1], kEucByte)) {
      detail::PutJis<kOut>(out, (unsigned{b} << 8 | p[1]) & 0x7F7F);
      p += 2;
      return true;
    }
    if (b == 0x8E) {
      const bool valid = Is(p[1], kKana);
      if (valid) detail::PutKana<kOut>(out, p[1]);
      p += valid ? 2 : 1;
      return valid;
    }
    if (b == 0x8F) {
      // A JIS X 0212 character: the gaiji table or "**".
      const bool complete = Is(p[1], kEucByte) && Is(p[2], kEucByte);
      const uint16_t sjis = complete && cx.gaiji ? GaijiEucToSjis(static_cast<uint16_t>(p[1] << 8 | p[2])) : 0;
      const bool valid = complete && (!cx.gaiji || sjis != 0);
      if (valid && sjis != 0 && (kOut == kSjis || kOut == kUtf8))
        detail::PutSjis<kOut>(out, sjis, false);
      else if (valid)
        detail::Unrepresentable<kOut>(out, cx.searchText, 2);
      p += complete ? 3 : 1;
      return valid;
    }
    // A lone EUC byte or a byte of no class is invalid; the other bytes
    // (80-8D, 90-A0, SO, SI, ESC) are dropped.
    ++p;
    return c != 0 && (c & kEucByte) == 0;
  });
}

// Shift_JIS input to JIS, EUC or UTF-8.
template <int kOut>
StepEnd DecodeSjis(DecodeContext& cx) {
  constexpr bool kJisOut = kOut == kJis;
  return detail::RunDecoder<kOut>(cx, [&](const uint8_t*& p, OutputWriter& out) __attribute__((always_inline)) {
    const uint8_t b = *p;
    const uint16_t c = kByteClass[b];
    if (c & kText) {
      p += out.Text<kJisOut>(p);
      return true;
    }
    if ((c & kSjisLead) && Is(p[1], kSjisTrail)) {
      if constexpr (kOut == kUtf8) {
        if (uint32_t utf8 = Cp932Tables::Get().Utf8OfPair(b, p[1])) out.PutPackedUtf8(utf8);
      } else {
        detail::PutSjis<kOut>(out, static_cast<uint16_t>(b << 8 | p[1]), cx.gaiji);
      }
      p += 2;
      return true;
    }
    ++p;
    if (!(c & kKana)) return false;
    detail::PutKana<kOut>(out, b);
    return true;
  });
}

// UTF-8 input to Shift_JIS, and through it to JIS and EUC.
template <int kOut>
StepEnd DecodeUtf8(DecodeContext& cx) {
  constexpr bool kJisOut = kOut == kJis;
  const Cp932Tables& tables = Cp932Tables::Get();
  return detail::RunDecoder<kOut>(cx, [&](const uint8_t*& p, OutputWriter& out) __attribute__((always_inline)) {
    const uint8_t b = *p;
    const uint16_t c = kByteClass[b];
    unsigned codePoint;
    if (c & kText) {
      p += out.Text<kJisOut>(p);
      return true;
    }
    if (c & kUtf8Lead2) {
      if (!Is(p[1], kUtf8Cont)) {
        ++p;
        return false;
      }
      codePoint = (b & 0x1Fu) << 6 | (p[1] & 0x3Fu);
      p += 2;
    } else if (c & kUtf8Lead3) {
      if (!Is(p[1], kUtf8Cont) || !Is(p[2], kUtf8Cont)) {
        ++p;
        return false;
      }
      codePoint = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      p += 3;
    } else if (cx.searchText && b >= 0xF0 && b <= 0xF4) {
      // Beyond the BMP: one character, folded or one substitute (also when
      // the sequence is broken or runs past the bytes read so far).
      if (cx.end - p >= 4 && Is(p[1], kUtf8Cont) && Is(p[2], kUtf8Cont) && Is(p[3], kUtf8Cont)) {
        codePoint = (b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        p += 4;
      } else {
        ++p;
        detail::Unrepresentable<kOut>(out, true, 2);
        return true;
      }
    } else {
      ++p;
      return c != 0;  // stray continuations and other leads are dropped
    }
    if (codePoint != 0xFEFF) detail::PutUnicode<kOut>(out, tables, codePoint, cx);
    return true;
  });
}

// UTF-16 input, in either byte order, to every output code. A unit is two
// bytes, and the one after it is looked at too (a surrogate's second half,
// the LF after a CR), so the step stops kLookAhead bytes before the end of
// what was read, and only at the end of the file reads its last bytes.
template <int kOut, bool kBigEndian>
StepEnd DecodeUtf16(DecodeContext& cx) {
  constexpr bool kJisOut = kOut == kJis;
  const Cp932Tables& tables = Cp932Tables::Get();
  auto unitAt = [](const uint8_t* q) -> unsigned { return kBigEndian ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]); };
  const uint8_t* p = cx.p;
  const uint8_t* const end = cx.end;
  OutputWriter out = cx.out;
  StepEnd result = StepEnd::kInput;
  while (end - p >= kLookAhead || (cx.final && p < end)) {
    if (!out.HasRoom()) {
      result = StepEnd::kOutput;
      break;
    }
    bool valid = true;
    if (end - p < 2) {  // an odd last byte
      ++p;
      valid = false;
    } else {
      const unsigned unit = unitAt(p);
      const unsigned next = end - p >= 4 ? unitAt(p + 2) : 0;
      if (unit < 0x80) {
        valid = Is(static_cast<uint8_t>(unit), kText);
        const uint8_t text[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(next == kLF ? kLF : 0)};
        p += valid ? 2 * out.Text<kJisOut>(text) : 2;
      } else if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
        detail::PutUnicode<kOut>(out, tables, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), cx);
        p += 4;
      } else {
        valid = unit < 0xD800 || unit > 0xDFFF;  // a lone surrogate is invalid
        if (valid && unit != 0xFEFF) detail::PutUnicode<kOut>(out, tables, unit, cx);
        p += 2;
      }
    }
    if (!valid && detail::Invalid<kOut>(out, cx.invalid, cx.searchText)) {
      result = StepEnd::kBinary;
      break;
    }
  }
  cx.p = p;
  cx.out = out;
  return result;
}

}  // namespace tozuri
