/*
 * Folds Shift_JIS text in one pass: each step takes one character of one or two bytes, brings it
 * to full width where such a form exists, drops it if it is skippable, and lowers its case. The
 * index and the keywords must be folded alike, so a change here makes texts already indexed
 * disagree with new queries.
 */
#include "kelpra/index/index_fold.h"

#include "kelpra/keywords/char_forms.h"
#include "platform/codepage.h"

namespace kindex {
namespace {

constexpr uint16_t kFullWidthSpace = 0x8140;
// Shift_JIS Greek and Cyrillic capitals and small letters.
constexpr uint16_t kGreekUpperFirst = 0x839F, kGreekUpperLast = 0x83B6, kGreekLowerFirst = 0x83BF;
constexpr uint16_t kCyrillicUpperFirst = 0x8440, kCyrillicUpperLast = 0x8460, kCyrillicLowerFirst = 0x8470;
constexpr uint16_t kCyrillicLowerGap = 0x847F;  // not a character: the small letters step over it

bool IsSkipped(uint16_t code) {
  return code == ' ' || code == '\t' || code == '\r' || code == '\n' || code == kFullWidthSpace;
}

uint16_t LowerCaseOf(uint16_t code) {
  if (code >= charforms::kFullUpperA && code <= charforms::kFullUpperZ) return charforms::OtherCaseDouble(code);
  if (code >= kGreekUpperFirst && code <= kGreekUpperLast)
    return static_cast<uint16_t>(code - kGreekUpperFirst + kGreekLowerFirst);
  if (code >= kCyrillicUpperFirst && code <= kCyrillicUpperLast) {
    // 0x8440 becomes 0x8470, while 0x844F would land on the gap at 0x847F and so becomes 0x8480.
    auto lower = static_cast<uint16_t>(code - kCyrillicUpperFirst + kCyrillicLowerFirst);
    return lower >= kCyrillicLowerGap ? static_cast<uint16_t>(lower + 1) : lower;
  }
  return code;
}

}  // namespace

std::vector<FoldedChar> FoldText(std::string_view sjis) {
  std::vector<FoldedChar> folded;
  folded.reserve(sjis.size() / 2 + 1);
  const auto* text = reinterpret_cast<const unsigned char*>(sjis.data());
  size_t n = sjis.size();
  for (size_t i = 0; i < n;) {
    unsigned char b = text[i];
    uint16_t code;
    // A lead byte that ends the text has no second byte and falls through to the single-byte case,
    // so nothing is read past the end.
    if (platform::IsSjisLead(b) && i + 1 < n) {
      code = static_cast<uint16_t>(b << 8 | text[i + 1]);
      i += 2;
    } else if (i + 1 < n && charforms::TakesMark(b, text[i + 1])) {
      code = charforms::FullWidthOfPair(static_cast<uint16_t>(b << 8 | text[i + 1]));
      i += 2;
    } else {
      uint16_t full = charforms::FullWidthOf(b);
      // Zero means there is no full-width form; the byte then stands for itself.
      code = full != 0 ? full : b;
      ++i;
    }
    if (IsSkipped(code)) continue;
    folded.push_back(LowerCaseOf(code));
  }
  return folded;
}

}  // namespace kindex
