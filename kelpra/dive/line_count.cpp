#include "kelpra/dive/line_count.h"

#include <cstring>

namespace {

// 16 byte lanes: what every x86-64 processor (SSE2) and ARM (NEON) has.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr int kLaneCount = sizeof(Lanes);
// A lane's count is one byte: it takes at most this many additions.
constexpr int kRoundsPerSum = 255;

Lanes Load(const unsigned char* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

int SumLanes(Lanes counts) {
  int total = 0;
  for (int i = 0; i < kLaneCount; ++i) total += counts[i];
  return total;
}

bool IsBreak(const unsigned char* block, int pos, bool crIsNewLine) {
  unsigned char c = block[pos];
  if (c == '\n') return !(crIsNewLine && pos > 0 && block[pos - 1] == '\r');
  return c == '\r' && crIsNewLine;
}

// Breaks in [from, to), from > 0: a lane holds a break when it is an LF not
// preceded by a CR or (with kCr) a CR, or an LF alone without kCr.
template <bool kCr>
int CountBreaks(const unsigned char* block, int from, int to) {
  int breaks = 0;
  int pos = from;
  while (to - pos >= kLaneCount) {
    Lanes counts{};
    for (int round = 0; round < kRoundsPerSum && to - pos >= kLaneCount; ++round, pos += kLaneCount) {
      Lanes here = Load(block + pos);
      Lanes found = reinterpret_cast<Lanes>(here == '\n');
      if constexpr (kCr) {
        Lanes after = Load(block + pos - 1);
        found = (found & ~reinterpret_cast<Lanes>(after == '\r')) | reinterpret_cast<Lanes>(here == '\r');
      }
      counts += found & 1;
    }
    breaks += SumLanes(counts);
  }
  for (; pos < to; ++pos) breaks += IsBreak(block, pos, kCr);
  return breaks;
}

// Position after the last LF (or CR when it ends lines) of [from, to), or from.
int LastLineStart(const unsigned char* block, int from, int to, bool crIsNewLine) {
  const void* lf = memrchr(block + from, '\n', static_cast<size_t>(to - from));
  int start = lf ? static_cast<int>(static_cast<const unsigned char*>(lf) - block) + 1 : from;
  if (!crIsNewLine) return start;
  const void* cr = memrchr(block + start, '\r', static_cast<size_t>(to - start));
  return cr ? static_cast<int>(static_cast<const unsigned char*>(cr) - block) + 1 : start;
}

}  // namespace

CLineWalk WalkLines(const unsigned char* block, int from, int to, int line, bool crIsNewLine) {
  if (from >= to) return {line, from};
  int breaks = 0;
  int counted = from;
  // The lanes look one byte back: the block's first byte has none.
  if (counted == 0) breaks += IsBreak(block, counted++, crIsNewLine);
  breaks += crIsNewLine ? CountBreaks<true>(block, counted, to) : CountBreaks<false>(block, counted, to);
  return {line + breaks, LastLineStart(block, from, to, crIsNewLine)};
}
