/*
 * Turns the bytes of a shown string into Shift_JIS text and a running advance. DecodeCodes calls
 * Decoder::Step at each offset; Step reads one character according to the font's encoding kind,
 * hands its text and width to Glyph, and returns how many bytes it used. Glyph is the one place
 * that writes to the ShownText, so text, advance and counts stay in step. Without a font the kind
 * is kStandard, whose path through Simple is the one that copes with a null font.
 */
#include "voranaocx/pdf/code_decoder.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/unicode/unicode_to_sjis.h"
#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/unicode_to_sjis.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx::pdf {

namespace {
constexpr double kUnknownWidth = 600;  // a glyph of no font: Courier's advance
constexpr double kHalfWidth = 500;     // one-byte codes of the Japanese CMaps

// Keeps a reference to the caller's ShownText and the bare font pointer, so both must outlive it.
// sjis_ is a scratch buffer for one character, emptied at the start of each Step.
class Decoder {
 public:
  Decoder(const CPdfFont* font, ShownText& out) : font_(font), out_(out) {}

  void Glyph(std::string_view text, double width, bool space = false) {
    // Taken before the text is appended, so it marks where this glyph starts. A glyph without text
    // leaves it equal to the text's size.
    out_.lastGlyph = out_.text.size();
    out_.text += text;
    // A vertical font moves by its vertical advance, whatever width the caller passed.
    out_.advance += font_ && font_->WritesVertically() ? font_->VerticalAdvance() : width;
    ++out_.glyphs;
    if (space) ++out_.spaces;
  }

  // A code of bytes bytes showing cid: its ToUnicode text, else the
  // collection's text; nothing for the missing glyph, a white square for a
  // CID the collection does not know.
  void Cid(uint32_t code, int bytes, uint32_t cid) {
    sjis_.clear();
    // Codes of three or four bytes skip the ToUnicode map and go straight to the collection.
    const ToUnicodeMap* map = bytes <= 2 ? font_->ToUnicode() : nullptr;
    const std::u16string mapped = map ? map->Text(code, bytes) : std::u16string();
    if (!mapped.empty()) {
      platform::AppendUtf16AsSjis(mapped, sjis_);
    } else {
      const CidCollection* collection = font_->Collection();
      const std::u16string_view text = collection ? CidText(*collection, cid) : std::u16string_view();
      if (!text.empty()) platform::AppendUtf16AsSjis(text, sjis_);
      else if (cid != 0) AppendSjisCode(kWhiteSquare, sjis_);
    }
    // The missing glyph adds no text here unless ToUnicode gave some, but it still counts and
    // advances.
    Glyph(sjis_, font_->CidWidth(cid));
  }

  // Decodes the character at offset k of codes as kind reads it; returns
  // its bytes (a trailing part of a character is passed over).
  size_t Step(EncodingKind kind, std::string_view codes, size_t k, bool literal);

 private:
  size_t Simple(std::string_view codes, size_t k, bool literal);
  size_t HexShiftJis(std::string_view codes, size_t k, double width);
  size_t Unicode(EncodingKind kind, std::string_view codes, size_t k);

  const CPdfFont* font_;
  ShownText& out_;
  std::string sjis_;
};

uint8_t ByteAt(std::string_view codes, size_t k) { return static_cast<uint8_t>(codes[k]); }

// Needs k below codes.size(), since the first byte is read at once. The result must be at least 1,
// or the loop in DecodeCodes would not move on.
size_t Decoder::Step(EncodingKind kind, std::string_view codes, size_t k, bool literal) {
  const size_t left = codes.size() - k;
  const uint8_t first = ByteAt(codes, k);
  sjis_.clear();
  switch (kind) {
    case EncodingKind::kIdentity: {
      // A lone last byte cannot form a code; returning what is left ends the string without a
      // glyph.
      if (left < 2) return left;
      const uint32_t cid = first << 8 | ByteAt(codes, k + 1);
      Cid(cid, 2, cid);
      return 2;
    }
    case EncodingKind::kCMap: {
      const CidCMap::Code code = font_->EmbeddedCMap()->Next(codes, k);
      // A code the embedded CMap leaves at CID 0 is read afresh from the same offset in the base
      // kind, which may take a different number of bytes. With kStandard as base it stays CID 0
      // and goes to Cid, where ToUnicode may still give it text.
      if (code.cid == 0 && font_->BaseKind() != EncodingKind::kStandard)
        return Step(font_->BaseKind(), codes, k, literal);
      Cid(code.value, code.bytes, code.cid);
      return static_cast<size_t>(code.bytes);
    }
    case EncodingKind::kLegacy: {
      const size_t length = LegacyCharLength(font_->Charset(), codes, k);
      AppendLegacyAsSjis(font_->Charset(), codes.substr(k, length), sjis_);
      Glyph(sjis_, length == 1 ? kHalfWidth : font_->DefaultWidth(), first == ' ');
      return length;
    }
    case EncodingKind::kShiftJis:
      // A lead byte at the very end has no partner and falls through to the one-byte case.
      if (platform::IsSjisLead(first) && left >= 2) {
        const auto code = static_cast<uint16_t>(first << 8 | ByteAt(codes, k + 1));
        AppendSjisCode(font_->VerticalForms() ? UnverticalSjis(code) : code, sjis_);
        Glyph(sjis_, font_->DefaultWidth());
        return 2;
      }
      Glyph(codes.substr(k, 1), kHalfWidth, first == ' ');
      return 1;
    case EncodingKind::kEucJp: {
      // 0x8F opens a three-byte character and other bytes from 0x80 a two-byte one. The length is
      // cut to what is left, so a truncated character cannot run past the string.
      const size_t length = std::min<size_t>(first < 0x80 ? 1 : first == 0x8F ? 3 : 2, left);
      EucJpToSjis(codes.substr(k, length), sjis_);
      Glyph(sjis_, length == 1 ? kHalfWidth : font_->DefaultWidth(), first == ' ');
      return length;
    }
    case EncodingKind::kJis: {
      if (left < 2) return left;
      const uint8_t second = ByteAt(codes, k + 1);
      // Both bytes of a JIS code lie in 0x21 to 0x7E; a pair outside that range shows the
      // substitute but keeps its advance.
      if (first >= 0x21 && first <= 0x7E && second >= 0x21 && second <= 0x7E) AppendJisAsSjis(first, second, sjis_);
      else sjis_ += platform::kSjisSubstitute;
      Glyph(sjis_, font_->DefaultWidth());
      return 2;
    }
    case EncodingKind::kUcs2:
    case EncodingKind::kUtf16:
    case EncodingKind::kUtf8:
    case EncodingKind::kUtf32:
      return Unicode(kind, codes, k);
    default:
      return Simple(codes, k, literal);
  }
}

// The codes of the Unicode CMaps are characters themselves.
size_t Decoder::Unicode(EncodingKind kind, std::string_view codes, size_t k) {
  const size_t left = codes.size() - k;
  char32_t character = 0;
  size_t length = 0;
  switch (kind) {
    case EncodingKind::kUtf8: {
      const uint8_t lead = ByteAt(codes, k);
      const size_t trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      // The lead byte's payload shrinks as the trail grows. For E3 81 82 the trail is 2 and the
      // mask 0x0F, giving 3, then 0xC1, then 0x3042.
      character = trail == 0 ? lead : lead & (0x3F >> trail);
      length = 1;
      // Stops at the first byte that is not a continuation, so a broken sequence does not swallow
      // the start of the next character.
      while (length <= trail && length < left && (ByteAt(codes, k + length) & 0xC0) == 0x80)
        character = character << 6 | (ByteAt(codes, k + length++) & 0x3F);
      if (length != trail + 1 || lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0)) character = 0xFFFD;
      break;
    }
    case EncodingKind::kUtf32:
      if (left < 4) return left;
      for (length = 0; length < 4; ++length) character = character << 8 | ByteAt(codes, k + length);
      break;
    default: {  // UCS-2 and UTF-16, surrogate pairs as four bytes
      if (left < 2) return left;
      character = static_cast<char32_t>(ByteAt(codes, k) << 8 | ByteAt(codes, k + 1));
      length = 2;
      if (kind == EncodingKind::kUtf16 && character >= 0xD800 && character < 0xDC00 && left >= 4) {
        const char32_t low = static_cast<char32_t>(ByteAt(codes, k + 2) << 8 | ByteAt(codes, k + 3));
        if (low >= 0xDC00 && low < 0xE000) {
          // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
          length = 4;
        }
      }
    }
  }
  // Catches surrogates left without a partner, and in UCS-2 all surrogates, since pairs are not
  // joined there.
  if (character > 0x10FFFF || (character >= 0xD800 && character < 0xE000)) character = 0xFFFD;
  platform::AppendUnicodeAsSjis(character, sjis_);
  Glyph(sjis_, character < 0x80 ? kHalfWidth : font_->DefaultWidth(), character == ' ');
  return length;
}

// One-byte codes of the simple fonts, or a Shift_JIS pair in a hexadecimal
// string.
size_t Decoder::Simple(std::string_view codes, size_t k, bool literal) {
  const uint8_t code = ByteAt(codes, k);
  // A zero byte in a hexadecimal string is passed over without glyph or advance, so <0041> reads
  // as the single code 0x41.
  if (!literal && code == 0) return 1;
  if (!font_) return HexShiftJis(codes, k, kUnknownWidth);
  const double width = font_->Width(code);
  // A partial ToUnicode map leaves the codes it lacks to the encoding.
  if (const ToUnicodeMap* map = font_->ToUnicode()) {
    const std::u16string mapped = map->Text(code, 1);
    if (!mapped.empty()) {
      platform::AppendUtf16AsSjis(mapped, sjis_);
      Glyph(sjis_, width, code == ' ');
      return 1;
    }
  }
  // From here the first source with an answer wins: the font's differences, then its built-in
  // encoding if no base encoding is set, then the tables. A text that is empty but not null also
  // ends the search.
  if (const char* text = font_->Difference(code)) {
    Glyph(text, width, code == ' ');
    return 1;
  }
  if (!font_->HasBaseEncoding()) {
    if (const char* text = font_->BuiltIn(code)) {
      Glyph(text, width, code == ' ');
      return 1;
    }
  }
  const EncodingKind kind = font_->Kind();
  // Bytes are tried as Shift_JIS just for a hexadecimal string in a kStandard font without a
  // ToUnicode map.
  if (literal || kind != EncodingKind::kStandard || font_->ToUnicode()) {
    const SimpleEncoding table = kind == EncodingKind::kMacRoman  ? SimpleEncoding::kMacRoman
                                 : kind == EncodingKind::kWinAnsi ? SimpleEncoding::kWinAnsi
                                                                  : SimpleEncoding::kStandard;
    Glyph(EncodedGlyphText(table, code), width, code == ' ');
    return 1;
  }
  return HexShiftJis(codes, k, width);
}

// Hexadecimal strings of fonts without an encoding often carry Shift_JIS.
size_t Decoder::HexShiftJis(std::string_view codes, size_t k, double width) {
  const uint8_t code = ByteAt(codes, k);
  if (platform::IsSjisLead(code) && k + 1 < codes.size()) {
    // The pair is copied unchanged as one full-width glyph, 1000 being the whole font size; the
    // font's own width for the lead byte is not used.
    Glyph(codes.substr(k, 2), 1000);
    return 2;
  }
  Glyph(codes.substr(k, 1), width, code == ' ');
  return 1;
}
}  // namespace

// Adds to what out already holds, so a caller wanting one string alone calls Clear first.
void DecodeCodes(const CPdfFont* font, std::string_view codes, bool literal, ShownText& out) {
  Decoder decoder(font, out);
  const EncodingKind kind = font ? font->Kind() : EncodingKind::kStandard;
  for (size_t k = 0; k < codes.size();) k += decoder.Step(kind, codes, k, literal);
}

}  // namespace voranaocx::pdf
