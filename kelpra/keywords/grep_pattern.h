// One compiled keyword piece: its units, each with a mark and up to four
// accepted forms (rows). Filled by the pattern compiler, read by the skip
// table builder and the scanner.
#pragma once

#include <cstdint>
#include <vector>

#include "kelpra/common/dstring.h"

class CGrepPattern {
 public:
  // Marks; only the high byte tells the kind, the low byte keeps the symbol.
  static constexpr uint16_t kMarkAnyOneChar = 0x5000;
  static constexpr uint16_t kMarkAnyString = 0x4000;
  static constexpr uint16_t kMarkLineBreak = 0x300A;
  // Rows: 2 for ordinary comparison, 4 with width folding.
  static constexpr int kOrdinaryRows = 2;
  static constexpr int kFoldingRows = 4;

  CGrepPattern() = default;
  explicit CGrepPattern(CDString text) : text(std::move(text)) {}

  static constexpr uint8_t MarkKind(uint16_t mark) { return static_cast<uint8_t>(mark >> 8); }
  bool IsAnyOneChar(int unit) const { return MarkKind(marks[unit]) == MarkKind(kMarkAnyOneChar); }
  bool IsAnyString(int unit) const { return MarkKind(marks[unit]) == MarkKind(kMarkAnyString); }
  bool IsLineBreak(int unit) const { return MarkKind(marks[unit]) == MarkKind(kMarkLineBreak); }
  bool IsWildcard(int unit) const { return IsAnyOneChar(unit) || IsAnyString(unit); }

  // A form: a byte (below 0x100), or two bytes with the first in the low 8
  // bits (the little-endian value of the two text bytes); 0 is no form.
  uint16_t Form(int row, int unit) const { return rows[static_cast<size_t>(row) * textLength + unit]; }
  uint16_t& Form(int row, int unit) { return rows[static_cast<size_t>(row) * textLength + unit]; }

  CDString text;
  std::vector<uint16_t> marks;  // text length + 1 entries
  std::vector<uint16_t> rows;   // row count x text length
  int rowCount = 0;
  int textLength = 0;  // also the row stride
  int unitCount = 0;
  int tailLength = 0;     // bytes after the last wildcard (row 0 bytes with width folding)
  int lastWildcard = -1;  // unit index, or -1
};

// Forms hold two-byte values with the first byte low.
constexpr bool IsTwoByteForm(uint16_t form) { return form >= 0x100; }
constexpr unsigned char FirstByteOf(uint16_t form) { return static_cast<unsigned char>(form & 0xFF); }
constexpr unsigned char SecondByteOf(uint16_t form) { return static_cast<unsigned char>(form >> 8); }
// Bytes a form takes in the text; with width folding, row-0 widths measure
// the tail.
constexpr int FormWidth(uint16_t form) { return form == 0 ? 0 : IsTwoByteForm(form) ? 2 : 1; }
