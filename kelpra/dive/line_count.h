// Line breaks as a dive counts them: LF always, a lone CR when CR ends
// lines; CR LF is one break.
#pragma once

struct CLineWalk {
  int line;       // line number reached
  int lineStart;  // position after the last CR or LF, or the walk's start
};

// Walks bytes [from, to) of block starting with line number line. The byte
// before from, when from > 0, tells whether an LF at from ends a CR LF pair
// already counted. Counts many bytes at a time: blocks without a hit are
// counted whole, so this runs over every byte a dive reads.
CLineWalk WalkLines(const unsigned char* block, int from, int to, int line, bool crIsNewLine);
