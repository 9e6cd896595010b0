// The state a page's content streams are read with: matrices, text
// settings, the current font, the operand stack, and the show being built.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "voranaocx/pdf/code_decoder.h"
#include "voranaocx/pdf/line_layout.h"
#include "voranaocx/pdf/pdf_font.h"

namespace voranaocx::pdf {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
// m followed by n: the product m x n of PDF's row-vector convention.
Matrix Multiply(const Matrix& m, const Matrix& n);
// A translation by (tx, ty) applied in m's own space.
Matrix Translate(const Matrix& m, double tx, double ty);

// Numbers waiting for their operator: a ring of 20, the oldest overwritten;
// popping an empty stack gives 0.
class OperandStack {
 public:
  void Push(double value) {
    values_[top_] = value;
    top_ = (top_ + 1) % values_.size();
    if (count_ < values_.size()) ++count_;
  }
  double Pop() {
    if (count_ == 0) return 0;
    --count_;
    top_ = (top_ + values_.size() - 1) % values_.size();
    return values_[top_];
  }

 private:
  std::array<double, 20> values_{};
  size_t top_ = 0;
  size_t count_ = 0;
};

// What q saves and Q restores: the matrix and the text settings.
struct SavedGraphics {
  Matrix ctm;
  const CPdfFont* font = nullptr;
  double fontSize, horizontalScale, charSpacing, wordSpacing, leading;
};

struct TextState {
  // Saves nested deeper than this are only counted, so that a hostile stream
  // cannot grow the stack: their Q leaves the state as it is.
  static constexpr size_t kMaxSaves = 64;

  Matrix ctm, textMatrix, lineMatrix;
  std::vector<SavedGraphics> saved;  // the q stack, innermost last
  size_t unkeptSaves = 0;            // saves beyond kMaxSaves not yet restored
  const CPdfFont* font = nullptr;
  double fontSize = 12;
  double deviceFontSize = 12;
  double horizontalScale = 100;
  double charSpacing = 0;
  double wordSpacing = 0;
  double leading = 0;
  double tjAdjustment = 0;
  // A TJ number just moved back over a glyph: a blank glyph shown next is
  // drawn over it.
  bool movedBack = false;
  bool inText = false;
  bool inArray = false;
  int dictDepth = 0;  // inside "<<" ... ">>" operands of marked content
  // Where the next show starts in device space, the font's height there,
  // the writing direction and the side readings are set on (unit vectors).
  double x = 0, y = 0;
  Vector2 along{1, 0}, up{0, 1};
  ShownText pending;
  std::string lastName;
  OperandStack operands;
};

}  // namespace voranaocx::pdf
