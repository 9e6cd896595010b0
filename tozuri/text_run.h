// Crossing runs of text bytes (kText: NUL, TAB, LF, CR, 20-7E) 16 at a time:
// detection and the copying of leading text pass long ASCII runs, which
// earn no code any points.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tozuri/byte_class.h"

namespace tozuri {

// The first byte from p on, before stop, that is not a text byte; stop when
// there is none.
inline const uint8_t* SkipText(const uint8_t* p, const uint8_t* stop) {
#if defined(__SSE2__)
  // Adding 0x60 moves 20-7E to 80-DE, the bottom of the signed range, so
  // one signed compare with 7F's place (DF) tests it.
  const __m128i shift = _mm_set1_epi8(0x60);
  const __m128i printableEnd = _mm_set1_epi8(static_cast<char>(0x7F + 0x60));
  for (; stop - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i text = _mm_cmplt_epi8(_mm_add_epi8(bytes, shift), printableEnd);
    for (char control : {'\0', '\t', '\n', '\r'}) {
      text = _mm_or_si128(text, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(control)));
    }
    auto other = static_cast<uint32_t>(~_mm_movemask_epi8(text)) & 0xFFFF;
    if (other != 0) return p + __builtin_ctz(other);
  }
#endif
  while (p < stop && Is(*p, kText)) ++p;
  return p;
}

}  // namespace tozuri
