#include "kelpra/keywords/stop_finder.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

ptrdiff_t SkipToStop(const uint8_t* skip, const unsigned char* text, ptrdiff_t i, ptrdiff_t limit) {
  for (uint8_t d; i < limit && (d = skip[text[i]]) != 0;) i += d;
  return i;
}

#if defined(__SSE2__)
// Bit n set where byte n of the 16 at `at` is one of the first Lanes stops.
template <int Lanes>
uint32_t StopMask(const unsigned char* at, const __m128i* stops) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i hits = _mm_cmpeq_epi8(bytes, stops[0]);
  for (int s = 1; s < Lanes; ++s) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, stops[s]));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
}

// Whether a match may end at the stopping byte at p: a scan that rested on
// the byte before it moves at most one byte on, else it could pass a match.
bool MayEndAt(const uint8_t* skip, const unsigned char* text, ptrdiff_t p) {
  return p == 0 || skip[text[p - 1]] <= 1;
}

template <int Lanes>
ptrdiff_t FindStop(const uint8_t* stopBytes, const uint8_t* skip, const unsigned char* text, ptrdiff_t i,
                   ptrdiff_t limit) {
  __m128i stops[Lanes];
  for (int s = 0; s < Lanes; ++s) stops[s] = _mm_set1_epi8(static_cast<char>(stopBytes[s]));
  for (; i + 32 <= limit; i += 32) {
    uint32_t mask = StopMask<Lanes>(text + i, stops) | StopMask<Lanes>(text + i + 16, stops) << 16;
    for (; mask != 0; mask &= mask - 1) {
      ptrdiff_t p = i + std::countr_zero(mask);
      if (MayEndAt(skip, text, p)) return p;
    }
  }
  for (; i < limit; ++i) {
    if (skip[text[i]] == 0 && MayEndAt(skip, text, i)) return i;
  }
  return i;
}
#endif

}  // namespace

CStopFinder::CStopFinder(const CSkipTable& skip) : skip_(skip.data()) {
#if defined(__SSE2__)
  int count = 0;
  for (int b = 0; b < 256; ++b) {
    if (skip[b] != 0) continue;
    if (count == kMaxStopBytes) return;  // too many: leave lanes_ at 0
    stops_[count++] = static_cast<uint8_t>(b);
  }
  if (count == 0) return;
  lanes_ = std::bit_ceil(static_cast<unsigned>(count));
  for (int s = count; s < lanes_; ++s) stops_[s] = stops_[0];
#endif
}

ptrdiff_t CStopFinder::Next(const unsigned char* text, ptrdiff_t i, ptrdiff_t limit) const {
#if defined(__SSE2__)
  switch (lanes_) {
    case 1:
      return FindStop<1>(stops_.data(), skip_, text, i, limit);
    case 2:
      return FindStop<2>(stops_.data(), skip_, text, i, limit);
    case 4:
      return FindStop<4>(stops_.data(), skip_, text, i, limit);
    case 8:
      return FindStop<8>(stops_.data(), skip_, text, i, limit);
    default:
      break;
  }
#endif
  return SkipToStop(skip_, text, i, limit);
}
