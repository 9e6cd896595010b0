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

void Detector::Reset() {
  std::fill(std::begin(scores_), std::end(scores_), 0);
  threshold_ = kMinThreshold;
}

void Detector::SetThresholdFromFill(size_t bytesRead) {
  threshold_ = static_cast<int32_t>(std::max<size_t>(kMinThreshold, bytesRead / 20));
}

bool Detector::Exceeds(int index) const {
  int64_t others = 0;
  for (int i = 0; i < 4; ++i)
    if (i != index) others += scores_[i];
  return scores_[index] > threshold_ || scores_[index] > 100 * (others + 1);
}

int Detector::Step(const uint8_t* p, int* consumed) {
  *consumed = 1;
  uint8_t b = p[0];
  uint16_t cb = kByteClass[b], cn = kByteClass[p[1]], cm = kByteClass[p[2]];
  if (b == kESC) return IsJisEscape(p) ? kJis : kAscii;
  if (b == kSO) {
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

  int decided = kAscii;
  if (sjis && Exceeds(kSjisIndex)) decided = kSjis;
  if (utf8 && Exceeds(kUtf8Index)) decided = kUtf8;
  if (euc && Exceeds(kEucIndex)) decided = kEuc;
  return decided;
}

int Detector::BestCode() const {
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
  for (int i = 0; i < 4; ++i) percent[i] = largest > 0 ? static_cast<int32_t>(int64_t{scores[i]} * 100 / largest) : 0;
}

}  // namespace tozuri
