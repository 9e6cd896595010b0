// What the page text needs of a font: how its codes become Shift_JIS text
// (its encoding kind, /Differences, ToUnicode map) and the widths of its
// one-byte codes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "voranaocx/pdf/pdf_document.h"
#include "voranaocx/pdf/to_unicode_map.h"

namespace voranaocx::pdf {

enum class EncodingKind : uint8_t {
  kStandard = 0,  // one-byte codes, standard glyph names
  kIdentity = 1,  // two-byte CIDs of Adobe-Japan1
  kShiftJis = 2,
  kEucJp = 3,
  kJis = 4,       // two-byte JIS X 0208 codes
  kUcs2 = 5,
  kWinAnsi = 6,
  kMacRoman = 7,
};

// The kind an encoding name (without "/") selects, by prefix.
EncodingKind EncodingKindOf(std::string_view name);

class CPdfFont {
 public:
  // Reads a font dictionary; the ToUnicode map comes from the shared cache of
  // the reader, so a map used by several fonts is parsed once.
  CPdfFont(Document& document, const Value& dictionary, std::shared_ptr<const ToUnicodeMap> toUnicode);

  EncodingKind Kind() const { return kind_; }
  bool Vertical() const { return vertical_; }
  const ToUnicodeMap* ToUnicode() const { return toUnicode_.get(); }
  // The text /Differences gives a code, or nullptr.
  const char* Difference(uint8_t code) const { return differences_[code]; }
  // The width of a one-byte code in thousandths of the size (600 when unknown).
  double Width(uint8_t code) const;

 private:
  void ReadDifferences(Document& document, const Value& encoding);

  EncodingKind kind_ = EncodingKind::kStandard;
  bool vertical_ = false;  // "90pv" and "83pv": vertical forms mapped to ordinary ones
  std::array<const char*, 256> differences_{};
  int firstChar_ = 0;
  std::vector<double> widths_;
  std::shared_ptr<const ToUnicodeMap> toUnicode_;
};

}  // namespace voranaocx::pdf
