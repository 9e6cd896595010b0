// Writes converted characters into the caller's destination: the output code's
// form of each character, the JIS shift sequences and line-end rewriting.
#pragma once

#include <cstdint>

#include "tozuri/byte_class.h"
#include "tozuri/cp932_tables.h"
#include "tozuri/jis_mapping.h"
#include "tozuri/options.h"

namespace tozuri {

enum class JisMode : uint8_t { kAscii, kKanji, kKana };

// Output settings and the JIS mode, which lasts from one read to the next.
struct OutputState {
  LineEnd lineEnd = LineEnd::kKeep;
  char kanjiIn = 'B';
  char kanjiOut = 'B';
  JisMode jisMode = JisMode::kAscii;
};

class OutputWriter {
 public:
  // Every step writes at most 6 bytes (leaving katakana and entering kanji
  // before a pair), so a step may start while more than 5 bytes are left.
  static constexpr int kReserve = 5;

  OutputWriter(uint8_t* dest, int length, OutputState& state)
      : begin_(dest), o_(dest), end_(dest + length), state_(state), home_(&state) {}
  // Keeps the JIS mode for the next read.
  void SaveState() const { home_->jisMode = state_.jisMode; }

  bool HasRoom() const { return end_ - o_ > kReserve; }
  int Written() const { return static_cast<int>(o_ - begin_); }
  uint8_t* cursor() { return o_; }
  void set_cursor(uint8_t* at) { o_ = at; }
  uint8_t* end() const { return end_; }
  // Forgets everything written by this read.
  void Discard() {
    o_ = begin_;
    state_.jisMode = JisMode::kAscii;
  }

  // A text byte at p (any byte when copying raw); a line end is rewritten
  // when asked (CR LF counts as one). Returns the input bytes consumed.
  template <bool kJisOut>
  int Text(const uint8_t* p) {
    if constexpr (kJisOut) ToAscii();
    uint8_t b = *p;
    if ((b == kCR || b == kLF) && state_.lineEnd != LineEnd::kKeep) {
      PutLineEnd();
      return b == kCR && p[1] == kLF ? 2 : 1;
    }
    *o_++ = b;
    return 1;
  }

  void Put(uint8_t b) { *o_++ = b; }
  void Put2(unsigned code) {
    o_[0] = static_cast<uint8_t>(code >> 8);
    o_[1] = static_cast<uint8_t>(code);
    o_ += 2;
  }
  // Packed UTF-8 from Cp932Tables: length << 24 | bytes.
  void PutPackedUtf8(uint32_t packed) {
    o_[0] = static_cast<uint8_t>(packed >> 16);
    o_[1] = static_cast<uint8_t>(packed >> 8);
    o_[2] = static_cast<uint8_t>(packed);
    o_ += packed >> 24;
  }
  void PutCodePoint(unsigned codePoint) { o_ += PutUtf8(o_, codePoint); }

  // A JIS X 0208 pair in JIS: kanji mode first.
  void JisPair(unsigned jis) {
    if (state_.jisMode != JisMode::kKanji) EnterKanji();
    Put2(jis);
  }
  // A half-width katakana byte (A1-DF) in JIS: katakana mode, seven bits.
  void JisKana(uint8_t kana) {
    if (state_.jisMode != JisMode::kKana) EnterKana();
    Put(kana & 0x7F);
  }
  // Characters that stand for something not representable; JIS output
  // returns to ASCII mode first.
  template <bool kJisOut>
  void Marks(int count) {
    if constexpr (kJisOut) ToAscii();
    for (int i = 0; i < count; ++i) Put('*');
  }

  void ToAscii() {
    if (state_.jisMode == JisMode::kAscii) return;
    if (state_.jisMode == JisMode::kKanji) {
      Put(kESC);
      if (state_.kanjiOut != 'H') Put('(');
      Put(static_cast<uint8_t>(state_.kanjiOut));
    } else {
      Put(kSI);
    }
    state_.jisMode = JisMode::kAscii;
  }

 private:
  void EnterKanji() {
    if (state_.jisMode == JisMode::kKana) Put(kSI);
    Put(kESC);
    if (state_.kanjiIn != 'K') Put('$');
    Put(static_cast<uint8_t>(state_.kanjiIn));
    state_.jisMode = JisMode::kKanji;
  }
  void EnterKana() {
    ToAscii();
    Put(kSO);
    state_.jisMode = JisMode::kKana;
  }
  void PutLineEnd() {
    switch (state_.lineEnd) {
      case LineEnd::kCrLf:
        Put(kCR);
        Put(kLF);
        break;
      case LineEnd::kLf:
        Put(kLF);
        break;
      default:
        Put(kCR);
        break;
    }
  }

  uint8_t* begin_;
  uint8_t* o_;
  uint8_t* end_;
  OutputState state_;  // a copy, so that stores into the output cannot alias it
  OutputState* home_;
};

}  // namespace tozuri
