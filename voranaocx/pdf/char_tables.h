// The built-in character tables of page text: the CIDs of the Adobe
// character collections to Unicode, Latin glyph names to plain text, and the
// vertical forms of the "90pv" and "83pv" encodings.
#pragma once

#include <cstdint>
#include <string_view>

namespace voranaocx::pdf {

constexpr uint16_t kWhiteSquare = 0x81A0;  // "□": a character without a known form

enum class SimpleEncoding { kStandard, kMacRoman, kWinAnsi };

// The character collections whose CIDs have tables of their own.
enum class CidCollection : uint8_t { kJapan1, kKorea1, kGB1, kCNS1, kKR };
// The collection of a CIDSystemInfo /Ordering; Japan1 for any other.
CidCollection CidCollectionOf(std::string_view ordering);
// The Unicode text of a CID of a collection (UTF-16, mostly one character,
// a few several: "sec", a square word), empty for CIDs past the collection's
// end and for CID 0, the missing glyph.
std::u16string_view CidText(CidCollection collection, uint32_t cid);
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
