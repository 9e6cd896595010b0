// Printed lines waiting for one large write: UTF-8 lines, and hit lines
// kept as their file's path (once for the lines that follow it), their
// position and their Shift_JIS text, which become "path(line):text" in
// UTF-8 when the batch is rendered. Putting the lines together then, not while they are
// taken in, lets that work run on the thread that writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/dive/find_list.h"

class CPrintBatch {
 public:
  // convertAtOnce: lines are put together as they are appended (one
  // thread does everything: nothing to keep apart).
  explicit CPrintBatch(bool convertAtOnce) : convertAtOnce_(convertAtOnce) {}

  // Appends a line of UTF-8 text; the line end is added.
  void AppendLine(std::string_view utf8);
  // Appends the hit line "<path><position's head><text in UTF-8>" and its
  // line end; text is Shift_JIS.
  void AppendHitLine(std::string_view path, CHitPosition position, std::string_view sjis);
  // About the bytes the batch renders to, which bound its writes' size.
  size_t Size() const { return bytes_.size() + kept_; }
  bool Empty() const { return bytes_.empty(); }
  // The batch as UTF-8, written to out (which it replaces); empties the batch.
  void Render(std::string& out);
  void Clear();

 private:
  // Where bytes_ holds a hit line's text, and the rest of the line.
  struct HitLine {
    uint32_t at;
    uint32_t textLength;
    CHitPosition position;
    uint32_t pathAt;  // in paths_, its length pathLength
    uint32_t pathLength;
  };
  bool convertAtOnce_;
  std::string bytes_;
  std::vector<HitLine> hitLines_;
  std::string paths_;  // the paths of the hit lines, each once
  size_t kept_ = 0;    // what the hit lines add when rendered, their heads counted by their paths
};
