/*
 * Each Step adds points to the per-code scores and feeds the same bytes to a strict UTF-8 check. A
 * score decides once it passes the threshold or dwarfs the other three together, but Shift_JIS and
 * EUC are held back while the input is still valid UTF-8. If nothing was decided, BestCode chooses
 * from the same state at the end. Scores and validity accumulate, so Reset must come before a new
 * input.
 */
#include "tozuri/detector.h"

#include <algorithm>

#include "tozuri/byte_class.h"

namespace tozuri {

namespace {
constexpr int kJisIndex = 0, kEucIndex = 1, kSjisIndex = 2, kUtf8Index = 3;
constexpr uint16_t kEucFollower = kText | kEucByte | kKana | kSingleShift;

bool IsJisEscape(const uint8_t* p) {
  switch (p[1]) {
    case '$':
      return p[2] == 'B' || p[2] == '@';
    case '(':
      return p[2] == 'J' || p[2] == 'B';
    case 'K':
    case 'H':
      return true;
    default:
      return false;
  }
}
}  // namespace

// Invalid is final until Reset. A lead byte sets the number of continuation bytes and may narrow
// the range of the first; an accepted one restores 80-BF. E3 81 82 takes pending_ through 2, 1, 0
// and sets multiByte_.
void Utf8Validity::Feed(uint8_t b) {
  if (!valid_) return;
  if (pending_ > 0) {
    if (b < low_ || b > high_) {
      valid_ = false;
      return;
    }
    low_ = 0x80;
    high_ = 0xBF;
    if (--pending_ == 0) multiByte_ = true;
    return;
  }
  if (b < 0x80) return;
  if (b >= 0xC2 && b <= 0xDF) {
    pending_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    pending_ = 2;
    if (b == 0xE0) low_ = 0xA0;   // shorter forms are overlong
    if (b == 0xED) high_ = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    pending_ = 3;
    if (b == 0xF0) low_ = 0x90;
    if (b == 0xF4) high_ = 0x8F;  // beyond U+10FFFF
  } else {
    valid_ = false;
  }
}

void Detector::Reset() {
  std::fill(std::begin(scores_), std::end(scores_), 0);
  threshold_ = kMinThreshold;
  utf8_.Reset();
}

void Detector::SetThresholdFromFill(size_t bytesRead) {
  // 65536 bytes give 3276; 4096 would give 204, so the minimum of 256 holds.
  threshold_ = static_cast<int32_t>(std::max<size_t>(kMinThreshold, bytesRead / 20));
}

bool Detector::Exceeds(int index) const {
  int64_t others = 0;
  for (int i = 0; i < 4; ++i)
    if (i != index) others += scores_[i];
  // The second test settles lopsided input early: 101 points suffice when the others have none,
  // 201 when they have one.
  return scores_[index] > threshold_ || scores_[index] > 100 * (others + 1);
}

int Detector::Step(const uint8_t* p, int* consumed) {
  *consumed = 1;
  uint8_t b = p[0];
  uint16_t cb = kByteClass[b], cn = kByteClass[p[1]], cm = kByteClass[p[2]];
  if (b < 0x80) utf8_.FeedAscii();
  if (b == kESC) return IsJisEscape(p) ? kJis : kAscii;
  if (b == kSO) {
    // The only points JIS earns: they never decide a step, but they count in BestCode and against
    // the other codes in Exceeds.
    if (cn & kKana) scores_[kJisIndex] += 2;
    return kAscii;
  }
  if (b < 0x80) return kAscii;

  int sjis = ((cb & kKana) ? 1 : 0) + ((cb & kSjisLead) && (cn & kSjisTrail) ? 2 : 0);
  int utf8 = ((cb & kUtf8Lead2) && (cn & kUtf8Cont) ? 2 : 0) +
             ((cb & kUtf8Lead3) && (cn & kUtf8Cont) && (cm & kUtf8Cont) ? 3 : 0);
  int euc = 0;
  if (cm & kEucFollower) {
    euc = ((cb & kEucByte) && (cn & kEucByte) ? 2 : 0) + (b == 0x8E && (cn & kKana) ? 1 : 0) +
          (b == 0x8F && (cn & kEucByte) && (cm & kEucByte) ? 3 : 0) + ((b == 0xFD || b == 0xFE) && (cn & kEucByte) ? 4 : 0);
  }
  scores_[kSjisIndex] += sjis;
  scores_[kUtf8Index] += utf8;
  scores_[kEucIndex] += euc;
  if (sjis > 1 || utf8 > 0 || euc > 0) *consumed = 2;
  if (utf8 > 2 || euc > 2) *consumed = 3;
  // The check must see each consumed byte, as the caller moves past them all.
  for (int i = 0; i < *consumed; ++i) utf8_.Feed(p[i]);

  // Latin letters in UTF-8 score for EUC as much as for UTF-8; text that is
  // valid UTF-8 so far may still be decided as UTF-8 only.
  const bool utf8Valid = utf8_.Valid();
  int decided = kAscii;
  if (sjis && !utf8Valid && Exceeds(kSjisIndex)) decided = kSjis;
  if (utf8 && Exceeds(kUtf8Index)) decided = kUtf8;
  if (euc && !utf8Valid && Exceeds(kEucIndex)) decided = kEuc;
  return decided;
}

int Detector::BestCode() const {
  // An unfinished last sequence still passes, since pending_ is not looked at.
  if (utf8_.HoldsMultiByte()) return kUtf8;
  int best = kAscii;
  int32_t bestScore = 0;
  const struct {
    int index, code;
  } order[] = {{kSjisIndex, kSjis}, {kEucIndex, kEuc}, {kJisIndex, kJis}, {kUtf8Index, kUtf8}};
  for (const auto& entry : order) {
    if (scores_[entry.index] > bestScore) {
      bestScore = scores_[entry.index];
      best = entry.code;
    }
  }
  return best;
}

void ScoresToPercent(const int32_t* scores, int32_t* percent) {
  int32_t largest = *std::max_element(scores, scores + 4);
  // Widened so that the product cannot overflow; 50 of a largest 200 gives 25.
  for (int i = 0; i < 4; ++i) percent[i] = largest > 0 ? static_cast<int32_t>(int64_t{scores[i]} * 100 / largest) : 0;
}

}  // namespace tozuri
