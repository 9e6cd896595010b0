// The state a page's content streams are read with: matrices, text
// settings, the current font, the operand stack, and what was shown last.
#pragma once

#include <array>
#include <string>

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

struct TextState {
  Matrix ctm, savedCtm, textMatrix, lineMatrix;
  const CPdfFont* font = nullptr;
  const CPdfFont* savedFont = nullptr;
  double fontSize = 12;
  double deviceFontSize = 12;
  double horizontalScale = 100;
  double charSpacing = 0;
  double wordSpacing = 0;
  double leading = 0;
  double tjAdjustment = 0;
  bool inText = false;
  bool inArray = false;
  int dictDepth = 0;  // inside "<<" ... ">>" operands of marked content
  double x = 0, y = 0;        // where the next show starts, in device space
  double endX = 0, endY = 0;  // where the previous show ended
  double startX = 0, startY = 0;  // where the previous show started
  std::string pending;
  std::string previous;  // the previous show's text, up to 255 bytes
  std::string lastName;
  OperandStack operands;
};

}  // namespace voranaocx::pdf
