// The built-in character tables of page text: Adobe-Japan1 CIDs to
// Shift_JIS, Latin glyph names to plain text, ligatures, and the vertical
// forms of the "90pv" and "83pv" encodings.
#pragma once

#include <cstdint>
#include <string_view>

namespace voranaocx::pdf {

constexpr uint16_t kWhiteSquare = 0x81A0;  // "□": a character without a known form

enum class SimpleEncoding { kStandard, kMacRoman, kWinAnsi };

// Shift_JIS code of a CID below 9000 (one byte when below 0x100); "□" for
// CIDs no code reaches.
uint16_t CidToSjis(uint32_t cid);
// The plain text of a glyph name ("Aacute" gives "A"), or nullptr for a name
// outside the table. The text may be empty.
const char* GlyphText(std::string_view name);
// The plain text of a one-byte code in one of the simple encodings ("" for
// codes no glyph occupies).
const char* EncodedGlyphText(SimpleEncoding encoding, uint8_t code);
// A vertical-form Shift_JIS code of the "90pv"/"83pv" encodings as its
// ordinary code; other codes are returned unchanged.
uint16_t UnverticalSjis(uint16_t code);

}  // namespace voranaocx::pdf
