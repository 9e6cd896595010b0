// What the page text needs of a font: how its codes become text (its
// encoding kind, /Differences, the built-in encoding of its program, its
// ToUnicode map, its character collection), its writing mode, and how far
// each glyph advances.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/cid_cmap.h"
#include "voranaocx/pdf/legacy_cmaps.h"
#include "voranaocx/pdf/pdf_document.h"
#include "voranaocx/pdf/to_unicode_map.h"

namespace voranaocx::pdf {

enum class EncodingKind : uint8_t {
  kStandard = 0,  // one-byte codes, standard glyph names
  kIdentity = 1,  // two-byte CIDs of the font's character collection
  kShiftJis = 2,
  kEucJp = 3,
  kJis = 4,       // two-byte JIS X 0208 codes
  kUcs2 = 5,
  kWinAnsi = 6,
  kMacRoman = 7,
  kUtf16 = 8,     // UTF-16 codes, surrogate pairs as four bytes
  kCMap = 9,      // codes to CIDs through an embedded CMap
  kLegacy = 10,   // a national character set's codes (LegacyCharsetOf)
  kUtf8 = 11,
  kUtf32 = 12,    // four bytes, big-endian
};

// The kind an encoding name (without "/") selects, by prefix.
EncodingKind EncodingKindOf(std::string_view name);
// Whether an encoding name is that of a vertical CMap ("Identity-V", "V").
bool IsVerticalEncoding(std::string_view name);

class CPdfFont {
 public:
  // Reads a font dictionary; the ToUnicode map comes from the shared cache of
  // the reader, so a map used by several fonts is parsed once.
  CPdfFont(Document& document, const Value& dictionary, std::shared_ptr<const ToUnicodeMap> toUnicode);

  EncodingKind Kind() const { return kind_; }
  // "90pv" and "83pv": vertical forms at codes of their own, mapped to ordinary ones.
  bool VerticalForms() const { return verticalForms_; }
  // Glyphs advance downwards (writing mode 1).
  bool WritesVertically() const { return writesVertically_; }
  const ToUnicodeMap* ToUnicode() const { return toUnicode_.get(); }
  // The character set of kind kLegacy.
  LegacyCharset Charset() const { return charset_; }
  // The embedded CMap of kind kCMap.
  const CidCMap* EmbeddedCMap() const { return cmap_.get(); }
  // The kind of the predefined CMap an embedded one builds on, which reads
  // the codes the embedded one does not map (kStandard: none).
  EncodingKind BaseKind() const { return baseKind_; }
  // The collection whose table gives the text of a CID, or nothing for a
  // font whose CIDs are glyph numbers of its own (ordering "Identity").
  const CidCollection* Collection() const { return hasCollection_ ? &collection_ : nullptr; }
  // The text /Differences gives a code, or nullptr.
  const char* Difference(uint8_t code) const { return differences_[code]; }
  // The text the embedded font program's own encoding gives a code, or nullptr.
  const char* BuiltIn(uint8_t code) const { return builtIn_[code]; }
  // Whether codes without a /Differences entry follow the standard encoding
  // (no base encoding named) and so the program's own one comes first.
  bool HasBaseEncoding() const { return hasBaseEncoding_; }
  // Advances in thousandths of the size: a one-byte code of a simple font
  // (600 when unknown), a CID (the default width when unlisted), the default
  // width of a composite font, and the vertical advance of writing mode 1.
  double Width(uint8_t code) const;
  double CidWidth(uint32_t cid) const;
  double DefaultWidth() const { return defaultWidth_; }
  double VerticalAdvance() const { return verticalAdvance_; }

 private:
  struct WidthRange {
    uint32_t first;
    uint32_t last;
    double width;
  };

  // Takes the kind, the character set and the vertical forms a CMap name tells.
  void UseCMapName(std::string_view name);
  void ReadDifferences(Document& document, const Value& encoding);
  void ReadEmbeddedCMap(Document& document, const Value& entry, const Value& cmap);
  static std::unique_ptr<CidCMap> ReadCMapStream(Document& document, const Value& entry, int depth);
  void ReadDescendant(Document& document, const Value& descendant);
  void ReadCidWidths(Document& document, const Value& widths);
  void ReadBuiltInEncoding(Document& document, const Value& dictionary);

  EncodingKind kind_ = EncodingKind::kStandard;
  EncodingKind baseKind_ = EncodingKind::kStandard;
  LegacyCharset charset_ = LegacyCharset::kNone;
  bool verticalForms_ = false;
  bool writesVertically_ = false;
  bool hasBaseEncoding_ = false;
  bool hasCollection_ = true;
  CidCollection collection_ = CidCollection::kJapan1;
  std::array<const char*, 256> differences_{};
  std::array<const char*, 256> builtIn_{};
  int firstChar_ = 0;
  std::vector<double> widths_;
  std::vector<WidthRange> cidWidths_;  // sorted by first CID
  double defaultWidth_ = 1000;
  double verticalAdvance_ = 1000;
  std::shared_ptr<const ToUnicodeMap> toUnicode_;
  std::unique_ptr<const CidCMap> cmap_;
};

}  // namespace voranaocx::pdf
