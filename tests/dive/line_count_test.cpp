// The many-bytes-at-a-time line walk against a byte-by-byte walk.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kelpra/dive/line_count.h"

namespace {

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

CLineWalk WalkByteByByte(const std::string& text, int from, int to, int line, bool crIsNewLine) {
  CLineWalk walk{line, from};
  for (int pos = from; pos < to; ++pos) {
    char c = text[static_cast<size_t>(pos)];
    if (c == '\n' && !(crIsNewLine && pos > 0 && text[static_cast<size_t>(pos) - 1] == '\r')) ++walk.line;
    if (c == '\r' && crIsNewLine) ++walk.line;
    if (c == '\n' || (c == '\r' && crIsNewLine)) walk.lineStart = pos + 1;
  }
  return walk;
}

void ExpectSameWalk(const std::string& text, int from, int to, bool crIsNewLine) {
  CLineWalk want = WalkByteByByte(text, from, to, 5, crIsNewLine);
  CLineWalk got = WalkLines(Bytes(text), from, to, 5, crIsNewLine);
  EXPECT_EQ(got.line, want.line) << "from " << from << " to " << to << " cr " << crIsNewLine;
  EXPECT_EQ(got.lineStart, want.lineStart) << "from " << from << " to " << to << " cr " << crIsNewLine;
}

TEST(LineCount, Cases) {
  struct Case {
    std::string text;
    int from;
    bool crIsNewLine;
    int line;       // reached from line 1 over [from, size)
    int lineStart;
  };
  const Case cases[] = {
      {"", 0, true, 1, 0},
      {"\n", 0, true, 2, 1},
      {"\r\n", 0, true, 2, 2},
      {"\r\n", 1, true, 1, 2},  // the CR before the walk was counted already
      {"\r\n", 1, false, 2, 2},
      {"a\rb\rc", 0, true, 3, 4},
      {"a\rb\rc", 0, false, 1, 0},  // CR-only lines are one long line
      {"\r\r\n\n", 0, true, 4, 4},
      {std::string(40, 'x') + "\r\n" + std::string(40, 'y'), 0, true, 2, 42},
      {std::string(31, 'x') + "\r\n" + std::string(40, 'y'), 0, true, 2, 33},  // pair across two lanes
      {std::string(32, 'x') + "\r\n" + std::string(40, 'y'), 0, true, 2, 34},
      {std::string(100, 'x'), 3, true, 1, 3},
  };
  for (const Case& c : cases) {
    CLineWalk walk = WalkLines(Bytes(c.text), c.from, static_cast<int>(c.text.size()), 1, c.crIsNewLine);
    EXPECT_EQ(walk.line, c.line) << c.text.size() << " " << c.from << " " << c.crIsNewLine;
    EXPECT_EQ(walk.lineStart, c.lineStart) << c.text.size() << " " << c.from << " " << c.crIsNewLine;
  }
}

// Every stretch of mixed line ends, so that pairs fall on every lane edge
// and every walk start.
TEST(LineCount, EveryStretchOfMixedLineEnds) {
  std::mt19937 random(18);
  const char alphabet[] = {'\r', '\n', 'x', '\x82', '\xa0'};
  std::string text;
  for (int i = 0; i < 200; ++i) text += alphabet[random() % sizeof alphabet];
  int size = static_cast<int>(text.size());
  for (bool crIsNewLine : {true, false})
    for (int from = 0; from < size; from += 3)
      for (int to = from; to <= size; to += 7) ExpectSameWalk(text, from, to, crIsNewLine);
}

// A lane's count is one byte wide: long stretches where every byte is a
// break must not wrap it.
TEST(LineCount, LongStretchesOfBreaks) {
  for (const std::string& unit : {std::string("\n"), std::string("\r"), std::string("\r\n"), std::string("ab\r\n\n")}) {
    std::string text;
    while (text.size() < 40000) text += unit;
    for (bool crIsNewLine : {true, false}) ExpectSameWalk(text, 1, static_cast<int>(text.size()), crIsNewLine);
  }
}

}  // namespace
