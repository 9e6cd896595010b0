/*
 * Appends an 8-bit Latin run to Shift_JIS text, byte by byte.
 */
#include "voranaocx/formats/latin_fold.h"

namespace voranaocx {

void AppendLatinFolded(std::string_view bytes, std::string_view fold, std::string& out) {
  out.reserve(out.size() + bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0xA1 || c > 0xDF) {
      out += ch;
    } else if (c == 0xB1) {
      out += "\x81\x7D";  // ± in Shift_JIS
    } else if (c == 0xD7) {
      out += "\x81\x7E";  // ×
    } else {
      // fold needs 64 entries, starting at 0xA0: 0xC7 takes index 39, "C".
      out += fold[c - 0xA0];
    }
  }
}

}  // namespace voranaocx
