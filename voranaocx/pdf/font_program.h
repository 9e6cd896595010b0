// The built-in encodings of embedded font programs: the glyph name each
// one-byte code of a Type 1 or a CFF (Type1C) font draws. TeX's fonts carry
// their own encodings and no /Encoding in the PDF.
#pragma once

#include <array>
#include <string_view>

namespace voranaocx::pdf {

// Glyph names by code, viewing the program's bytes (or static names); empty
// for codes without a glyph.
using GlyphNames = std::array<std::string_view, 256>;

// The /Encoding array of a Type 1 program's clear-text part; nothing when it
// names StandardEncoding.
GlyphNames Type1Encoding(std::string_view program);
// The encoding of a CFF program's first font; nothing for the standard
// encodings, a CID-keyed font or damaged data.
GlyphNames CffEncoding(std::string_view program);

}  // namespace voranaocx::pdf
