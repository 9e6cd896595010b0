/*
 * Composes the affine matrices of the text state, returning new ones and leaving the arguments
 * unchanged.
 */
#include "voranaocx/pdf/text_state.h"

namespace voranaocx::pdf {

Matrix Multiply(const Matrix& m, const Matrix& n) {
  return Matrix{m.a * n.a + m.b * n.c,       m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
                m.c * n.b + m.d * n.d,       m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

Matrix Translate(const Matrix& m, double tx, double ty) {
  Matrix out = m;
  // The shift is scaled by m: with a = 2 and b = c = 0, tx = 5 moves e by 10.
  out.e = tx * m.a + ty * m.c + m.e;
  out.f = tx * m.b + ty * m.d + m.f;
  return out;
}

}  // namespace voranaocx::pdf
