// A shown string's codes decoded through the current font: its Shift_JIS
// text and how far its glyphs advance.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "voranaocx/pdf/pdf_font.h"

namespace voranaocx::pdf {

struct ShownText {
  std::string text;    // Shift_JIS
  double advance = 0;  // the glyphs' advances, thousandths of the size
  size_t glyphs = 0;
  size_t spaces = 0;   // one-byte code 32s, which word spacing widens
  size_t lastGlyph = 0;  // where the last glyph's text starts

  void Clear() {
    text.clear();
    advance = 0;
    glyphs = spaces = lastGlyph = 0;
  }
  // Whether the last glyph is an ideographic space.
  bool EndsBlank() const { return text.size() == lastGlyph + 2 && text.compare(lastGlyph, 2, "\x81\x40") == 0; }
};

// Appends the text and advances of codes shown with font (nullptr: no font
// selected, bytes taken as they are). literal: the codes came from a literal
// string, not a hexadecimal one.
void DecodeCodes(const CPdfFont* font, std::string_view codes, bool literal, ShownText& out);

}  // namespace voranaocx::pdf
