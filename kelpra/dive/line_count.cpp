#include "kelpra/dive/line_count.h"

#include <cstring>

namespace {

// 32 byte lanes: one AVX2 register, two SSE2 ones where the processor has
// no AVX2 (the counting loops are built for both, see CountAllBreaks).
using Lanes = unsigned char __attribute__((vector_size(32)));
using Pairs = unsigned short __attribute__((vector_size(32)));
using Quads = unsigned int __attribute__((vector_size(32)));
constexpr int kLaneCount = sizeof(Lanes);
// A lane's count is one byte: it takes at most this many additions.
constexpr int kRoundsPerSum = 255;

// Vectors go by reference: passing 32 bytes by value is ABI-dependent.
inline __attribute__((always_inline)) void Load(const unsigned char* at, Lanes& lanes) {
  std::memcpy(&lanes, at, sizeof lanes);
}

// Adds neighbouring lanes twice over in the vector before the last few
// additions: a short walk (one per hit) sums its lanes once.
inline __attribute__((always_inline)) int SumLanes(const Lanes& counts) {
  Pairs pairs = reinterpret_cast<Pairs>(counts);
  pairs = (pairs & 0xff) + (pairs >> 8);
  Quads quads = reinterpret_cast<Quads>(pairs);
  quads = (quads & 0xffff) + (quads >> 16);
  int total = 0;
  for (int i = 0; i < kLaneCount / 4; ++i) total += static_cast<int>(quads[i]);
  return total;
}

bool IsBreak(const unsigned char* block, int pos, bool crIsNewLine) {
  unsigned char c = block[pos];
  if (c == '\n') return !(crIsNewLine && pos > 0 && block[pos - 1] == '\r');
  return c == '\r' && crIsNewLine;
}

// The lanes of [at, at + kLaneCount) that hold a break, all ones: an LF not
// preceded by a CR or (with kCr) a CR, or an LF alone without kCr; at > 0.
template <bool kCr>
inline __attribute__((always_inline)) void FindBreaks(const unsigned char* at, Lanes& found) {
  Lanes here;
  Load(at, here);
  found = reinterpret_cast<Lanes>(here == '\n');
  if constexpr (kCr) {
    Lanes before;
    Load(at - 1, before);
    found = (found & ~reinterpret_cast<Lanes>(before == '\r')) | reinterpret_cast<Lanes>(here == '\r');
  }
}

// Breaks in [from, to), from > 0. A lane that holds a break is all ones:
// subtracting it counts one.
template <bool kCr>
inline __attribute__((always_inline)) int CountBreaks(const unsigned char* block, int from, int to) {
  int breaks = 0;
  int pos = from;
  while (to - pos >= kLaneCount) {
    Lanes counts{};
    for (int round = 0; round < kRoundsPerSum && to - pos >= kLaneCount; ++round, pos += kLaneCount) {
      Lanes found;
      FindBreaks<kCr>(block + pos, found);
      counts -= found;
    }
    breaks += SumLanes(counts);
  }
  if (pos < to && to > kLaneCount) {
    // The rest in one step: the lanes ending at to, those before pos left out.
    const unsigned char* last = block + to - kLaneCount;
    Lanes found;
    FindBreaks<kCr>(last, found);
    Lanes index;
    for (int i = 0; i < kLaneCount; ++i) index[i] = static_cast<unsigned char>(i);
    Lanes counts = reinterpret_cast<Lanes>(index >= static_cast<unsigned char>(block + pos - last));
    counts = -(found & counts);
    return breaks + SumLanes(counts);
  }
  for (; pos < to; ++pos) breaks += IsBreak(block, pos, kCr);
  return breaks;
}

// Every byte a dive reads passes here: AVX2 where the processor has it.
// Chosen at the first call rather than by the loader (target_clones), whose
// resolvers run before a sanitizer's runtime is up.
#if defined(__x86_64__)
__attribute__((target("avx2"))) int CountLfBreaksAvx2(const unsigned char* block, int from, int to) {
  return CountBreaks<false>(block, from, to);
}
__attribute__((target("avx2"))) int CountLfAndCrBreaksAvx2(const unsigned char* block, int from, int to) {
  return CountBreaks<true>(block, from, to);
}
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

int CountAllBreaks(const unsigned char* block, int from, int to, bool crIsNewLine) {
#if defined(__x86_64__)
  if (HasAvx2())
    return crIsNewLine ? CountLfAndCrBreaksAvx2(block, from, to) : CountLfBreaksAvx2(block, from, to);
#endif
  return crIsNewLine ? CountBreaks<true>(block, from, to) : CountBreaks<false>(block, from, to);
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
  breaks += CountAllBreaks(block, counted, to, crIsNewLine);
  return {line + breaks, LastLineStart(block, from, to, crIsNewLine)};
}
