#include "voranaocx/pdf/code_decoder.h"

#include "platform/codepage.h"
#include "platform/unicode/unicode_to_sjis.h"
#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/unicode_to_sjis.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx::pdf {

namespace {
constexpr double kUnknownWidth = 600;  // a glyph of no font: Courier's advance
constexpr double kHalfWidth = 500;     // one-byte codes of the Japanese CMaps

class Decoder {
 public:
  Decoder(const CPdfFont* font, ShownText& out) : font_(font), out_(out) {}

  void Glyph(std::string_view text, double width, bool space = false) {
    out_.text += text;
    out_.advance += font_ && font_->WritesVertically() ? font_->VerticalAdvance() : width;
    ++out_.glyphs;
    if (space) ++out_.spaces;
  }

  // A code of bytes bytes showing cid: its ToUnicode text, else the
  // collection's text; nothing for the missing glyph, a white square for a
  // CID the collection does not know.
  void Cid(uint32_t code, int bytes, uint32_t cid) {
    sjis_.clear();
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
    Glyph(sjis_, font_->CidWidth(cid));
  }

  void Simple(uint8_t code, bool literal, std::string_view codes, size_t& k);
  void HexShiftJis(uint8_t code, std::string_view codes, size_t& k, double width);

 private:
  const CPdfFont* font_;
  ShownText& out_;
  std::string sjis_;
};

// One-byte codes of the simple fonts; k may advance over the trail byte of a
// Shift_JIS pair in a hexadecimal string.
void Decoder::Simple(uint8_t code, bool literal, std::string_view codes, size_t& k) {
  if (!literal && code == 0) return;
  if (!font_) {
    HexShiftJis(code, codes, k, kUnknownWidth);
    return;
  }
  const double width = font_->Width(code);
  // A partial ToUnicode map leaves the codes it lacks to the encoding.
  if (const ToUnicodeMap* map = font_->ToUnicode()) {
    const std::u16string mapped = map->Text(code, 1);
    if (!mapped.empty()) {
      sjis_.clear();
      platform::AppendUtf16AsSjis(mapped, sjis_);
      Glyph(sjis_, width, code == ' ');
      return;
    }
  }
  if (const char* text = font_->Difference(code)) {
    Glyph(text, width, code == ' ');
    return;
  }
  if (!font_->HasBaseEncoding()) {
    if (const char* text = font_->BuiltIn(code)) {
      Glyph(text, width, code == ' ');
      return;
    }
  }
  const EncodingKind kind = font_->Kind();
  if (literal || kind != EncodingKind::kStandard || font_->ToUnicode()) {
    const SimpleEncoding table = kind == EncodingKind::kMacRoman  ? SimpleEncoding::kMacRoman
                                 : kind == EncodingKind::kWinAnsi ? SimpleEncoding::kWinAnsi
                                                                  : SimpleEncoding::kStandard;
    Glyph(EncodedGlyphText(table, code), width, code == ' ');
    return;
  }
  HexShiftJis(code, codes, k, width);
}

// Hexadecimal strings of fonts without an encoding often carry Shift_JIS.
void Decoder::HexShiftJis(uint8_t code, std::string_view codes, size_t& k, double width) {
  if (platform::IsSjisLead(code) && k + 1 < codes.size()) {
    Glyph(codes.substr(k, 2), 1000);
    ++k;
    return;
  }
  Glyph(codes.substr(k, 1), width, code == ' ');
}
}  // namespace

void DecodeCodes(const CPdfFont* font, std::string_view codes, bool literal, ShownText& out) {
  Decoder decoder(font, out);
  const EncodingKind kind = font ? font->Kind() : EncodingKind::kStandard;
  auto byte = [&](size_t k) { return static_cast<unsigned char>(codes[k]); };
  std::string sjis;
  switch (kind) {
    case EncodingKind::kIdentity:
      for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        const uint32_t cid = byte(k) << 8 | byte(k + 1);
        decoder.Cid(cid, 2, cid);
      }
      return;
    case EncodingKind::kLegacy:
      for (size_t k = 0; k < codes.size();) {
        const size_t length = LegacyCharLength(font->Charset(), codes, k);
        sjis.clear();
        AppendLegacyAsSjis(font->Charset(), codes.substr(k, length), sjis);
        decoder.Glyph(sjis, length == 1 ? kHalfWidth : font->DefaultWidth(), byte(k) == ' ');
        k += length;
      }
      return;
    case EncodingKind::kCMap:
      for (size_t k = 0; k < codes.size();) {
        const CidCMap::Code code = font->EmbeddedCMap()->Next(codes, k);
        decoder.Cid(code.value, code.bytes, code.cid);
        k += static_cast<size_t>(code.bytes);
      }
      return;
    case EncodingKind::kShiftJis:
      for (size_t k = 0; k < codes.size(); ++k) {
        sjis.clear();
        if (platform::IsSjisLead(byte(k)) && k + 1 < codes.size()) {
          const auto code = static_cast<uint16_t>(byte(k) << 8 | byte(k + 1));
          AppendSjisCode(font->VerticalForms() ? UnverticalSjis(code) : code, sjis);
          ++k;
          decoder.Glyph(sjis, font->DefaultWidth());
        } else {
          decoder.Glyph(codes.substr(k, 1), kHalfWidth, byte(k) == ' ');
        }
      }
      return;
    case EncodingKind::kEucJp:
      for (size_t k = 0; k < codes.size();) {
        const size_t length = byte(k) < 0x80 ? 1 : byte(k) == 0x8F ? 3 : 2;
        sjis.clear();
        EucJpToSjis(codes.substr(k, length), sjis);
        decoder.Glyph(sjis, length == 1 ? kHalfWidth : font->DefaultWidth(), byte(k) == ' ');
        k += length;
      }
      return;
    case EncodingKind::kJis:
      for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        sjis.clear();
        if (byte(k) >= 0x21 && byte(k) <= 0x7E && byte(k + 1) >= 0x21 && byte(k + 1) <= 0x7E)
          AppendJisAsSjis(byte(k), byte(k + 1), sjis);
        else sjis += platform::kSjisSubstitute;
        decoder.Glyph(sjis, font->DefaultWidth());
      }
      return;
    case EncodingKind::kUcs2:
    case EncodingKind::kUtf16:
      for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        char16_t units[2] = {static_cast<char16_t>(byte(k) << 8 | byte(k + 1)), 0};
        size_t count = 1;
        const bool pair = kind == EncodingKind::kUtf16 && units[0] >= 0xD800 && units[0] < 0xDC00 && k + 3 < codes.size();
        if (pair) {
          units[1] = static_cast<char16_t>(byte(k + 2) << 8 | byte(k + 3));
          count = 2;
          k += 2;
        }
        sjis.clear();
        platform::AppendUtf16AsSjis(std::u16string_view(units, count), sjis);
        decoder.Glyph(sjis, units[0] < 0x80 ? kHalfWidth : font->DefaultWidth(), units[0] == ' ');
      }
      return;
    default:
      for (size_t k = 0; k < codes.size(); ++k) decoder.Simple(byte(k), literal, codes, k);
  }
}

}  // namespace voranaocx::pdf
