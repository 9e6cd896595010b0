// The other forms of a Shift_JIS character that comparison accepts: the
// other case and the other width. Character codes hold a double-byte
// character (or a half-width pair such as ｶﾞ) with its first byte in the high
// 8 bits; a code below 0x100 is a single byte.
#pragma once

#include <cstdint>

namespace charforms {

constexpr bool IsAsciiUpper(unsigned char b) { return b >= 'A' && b <= 'Z'; }
constexpr bool IsAsciiLower(unsigned char b) { return b >= 'a' && b <= 'z'; }
constexpr bool IsAsciiLetter(unsigned char b) { return IsAsciiUpper(b) || IsAsciiLower(b); }
constexpr bool IsAsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }
constexpr bool IsAsciiAlnum(unsigned char b) { return IsAsciiLetter(b) || IsAsciiDigit(b); }

// Full-width Ａ-Ｚ and ａ-ｚ.
constexpr uint16_t kFullUpperA = 0x8260, kFullUpperZ = 0x8279;
constexpr uint16_t kFullLowerA = 0x8281, kFullLowerZ = 0x829A;
constexpr bool IsFullWidthLetter(uint16_t code) {
  return (code >= kFullUpperA && code <= kFullUpperZ) || (code >= kFullLowerA && code <= kFullLowerZ);
}

// Upper case to lower, anything else to upper; bytes that are no letters
// stay as they are.
constexpr unsigned char OtherCase(unsigned char b) {
  if (IsAsciiUpper(b)) return static_cast<unsigned char>(b - 'A' + 'a');
  if (IsAsciiLower(b)) return static_cast<unsigned char>(b - 'a' + 'A');
  return b;
}
// Greek Α-Ω and α-ω; Cyrillic А-Я, and а-я, which skip 0x847F (no second byte).
constexpr uint16_t kGreekUpperFirst = 0x839F, kGreekUpperLast = 0x83B6;
constexpr uint16_t kGreekLowerFirst = 0x83BF, kGreekLowerLast = 0x83D6;
constexpr uint16_t kCyrillicUpperFirst = 0x8440, kCyrillicUpperLast = 0x8460;
constexpr uint16_t kCyrillicLowerFirst = 0x8470, kCyrillicLowerLast = 0x8491;
constexpr uint16_t kCyrillicLowerGap = 0x847F;

// Full-width Latin, Greek and Cyrillic letters swap case; other characters
// keep their code.
constexpr uint16_t OtherCaseDouble(uint16_t code) {
  if (code >= kFullUpperA && code <= kFullUpperZ) return static_cast<uint16_t>(code - kFullUpperA + kFullLowerA);
  if (code >= kFullLowerA && code <= kFullLowerZ) return static_cast<uint16_t>(code - kFullLowerA + kFullUpperA);
  if (code >= kGreekUpperFirst && code <= kGreekUpperLast)
    return static_cast<uint16_t>(code - kGreekUpperFirst + kGreekLowerFirst);
  if (code >= kGreekLowerFirst && code <= kGreekLowerLast)
    return static_cast<uint16_t>(code - kGreekLowerFirst + kGreekUpperFirst);
  if (code >= kCyrillicUpperFirst && code <= kCyrillicUpperLast) {
    uint16_t lower = static_cast<uint16_t>(code - kCyrillicUpperFirst + kCyrillicLowerFirst);
    return lower >= kCyrillicLowerGap ? static_cast<uint16_t>(lower + 1) : lower;
  }
  if (code >= kCyrillicLowerFirst && code <= kCyrillicLowerLast && code != kCyrillicLowerGap) {
    uint16_t index = static_cast<uint16_t>(code - kCyrillicLowerFirst - (code > kCyrillicLowerGap ? 1 : 0));
    return static_cast<uint16_t>(kCyrillicUpperFirst + index);
  }
  return code;
}

// The full-width partner of a half-width byte, 0 when it has none.
uint16_t FullWidthOf(unsigned char b);
// The half-width byte or pair of a full-width character, 0 when it has none.
uint16_t HalfWidthOf(uint16_t code);
// The full-width voiced or semi-voiced kana of a half-width pair such as ｶﾞ,
// 0 when there is none.
uint16_t FullWidthOfPair(uint16_t pair);

// Half-width voiced and semi-voiced sound marks ﾞ and ﾟ.
constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;
// Whether a half-width kana takes a following mark as one voiced character:
// ｶ-ﾄ and ﾊ-ﾎ take ﾞ, ﾊ-ﾎ also ﾟ.
constexpr bool TakesMark(unsigned char kana, unsigned char mark) {
  bool haToHo = kana >= 0xCA && kana <= 0xCE;
  if (mark == kVoicedMark) return (kana >= 0xB6 && kana <= 0xC4) || haToHo;
  if (mark == kSemiVoicedMark) return haToHo;
  return false;
}

}  // namespace charforms
