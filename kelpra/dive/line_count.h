// Line breaks as a dive counts them: LF always, a lone CR when CR ends
// lines; CR LF is one break.
#pragma once

struct CLineWalk {
  int line;       // line number reached
  int lineStart;  // position after the last break, or the walk's start
};

// Walks bytes [from, to) of block starting with line number line. The byte
// before from, when from > 0, tells whether an LF at from ends a CR LF pair
// already counted.
inline CLineWalk WalkLines(const unsigned char* block, int from, int to, int line, bool crIsNewLine) {
  CLineWalk walk{line, from};
  for (int pos = from; pos < to; ++pos) {
    unsigned char c = block[pos];
    if (c > '\r') continue;  // nearly every byte: one test
    if (c == '\n') {
      if (!(crIsNewLine && pos > 0 && block[pos - 1] == '\r')) ++walk.line;
      walk.lineStart = pos + 1;
    } else if (c == '\r' && crIsNewLine) {
      ++walk.line;
      walk.lineStart = pos + 1;
    }
  }
  return walk;
}
