#include "tozuri/utf16_detect.h"

#include <cstring>

#include "tozuri/options.h"

namespace tozuri {

namespace {

// What the units of head say when read in one byte order.
struct Reading {
  bool valid = true;    // no unit that text never holds
  size_t plausible = 0;  // units of the scripts and symbols a text is written in
  size_t ascii = 0;      // units of ASCII text
};

bool IsAsciiText(unsigned unit) { return unit == 0x09 || unit == 0x0A || unit == 0x0C || unit == 0x0D || (unit >= 0x20 && unit <= 0x7E); }

// Latin, Greek and Cyrillic; punctuation, symbols, arrows, box drawing;
// kana and CJK symbols; ideographs; full-width forms. Text read in the
// wrong byte order falls outside these ranges about half the time.
bool IsPlausible(unsigned unit) {
  return IsAsciiText(unit) || (unit >= 0x00A0 && unit <= 0x052F) || (unit >= 0x2000 && unit <= 0x27BF) ||
         (unit >= 0x3000 && unit <= 0x30FF) || (unit >= 0x3200 && unit <= 0x33FF) ||
         (unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) ||
         (unit >= 0xFF00 && unit <= 0xFFEF);
}

Reading Read(const uint8_t* head, size_t units, bool bigEndian, bool whole) {
  Reading reading;
  for (size_t i = 0; i < units; ++i) {
    const uint8_t* p = head + 2 * i;
    const unsigned unit = bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == units) {
        reading.valid = reading.valid && !whole;  // the pair may go on past the probe
        break;
      }
      const uint8_t* q = p + 2;
      const unsigned next = bigEndian ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]);
      if (next < 0xDC00 || next > 0xDFFF) return Reading{false};
      reading.plausible += 2;
      ++i;
      continue;
    }
    if ((unit < 0x20 && !IsAsciiText(unit)) || (unit >= 0xDC00 && unit <= 0xDFFF) || unit >= 0xFFFE)
      return Reading{false};
    if (IsAsciiText(unit)) ++reading.ascii;
    if (IsPlausible(unit)) ++reading.plausible;
  }
  return reading;
}

// Characters of ASCII weigh twice: text in the wrong order has none.
size_t Weight(const Reading& reading) { return reading.plausible + reading.ascii; }

}  // namespace

int Utf16CodeOf(const uint8_t* head, size_t size, bool whole) {
  if (size >= 2 && head[0] == 0xFF && head[1] == 0xFE) return kUtf16Le;
  if (size >= 2 && head[0] == 0xFE && head[1] == 0xFF) return kUtf16Be;
  const size_t units = size / 2;
  // Text in the 8-bit codes holds no NUL; only then are the units read.
  if (units < 2 || std::memchr(head, 0, units * 2) == nullptr) return kAscii;
  const Reading little = Read(head, units, false, whole);
  const Reading big = Read(head, units, true, whole);
  const Reading* best = nullptr;
  int code = kAscii;
  if (little.valid && (!big.valid || Weight(little) > Weight(big))) {
    best = &little;
    code = kUtf16Le;
  } else if (big.valid && (!little.valid || Weight(big) > Weight(little))) {
    best = &big;
    code = kUtf16Be;
  }
  // Nine in ten units must be text, or stray NUL bytes in an 8-bit text
  // would turn it into nonsense; and text has blanks or line ends.
  if (best == nullptr || best->ascii == 0 || best->plausible * 10 < units * 9) return kAscii;
  return code;
}

}  // namespace tozuri
