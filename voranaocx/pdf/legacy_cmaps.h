// The predefined CMaps whose codes are those of a national character set
// (GBK-EUC-H, B5pc-H, KSCms-UHC-H, ...), also in its 7-bit ISO-2022 row and
// cell form (GB-H, KSC-H, CNS1-H, CNS2-H, and Hojo-H of JIS X 0212): their
// characters are read through iconv, not through CID tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voranaocx::pdf {

enum class LegacyCharset : unsigned char {
  kNone, kEucCn, kGbk, kGb18030, kBig5, kBig5Hkscs, kEucTw, kEucKr, kUhc, kJohab,
  // Two bytes of 0x21-0x7E each: GB 2312, KS X 1001, CNS 11643 planes 1 and 2, JIS X 0212.
  kGbRowCell, kKscRowCell, kCnsPlane1, kCnsPlane2, kJisX0212,
};

// The character set of a CMap name, kNone for the others.
LegacyCharset LegacyCharsetOf(std::string_view cmapName);
// The bytes of the character starting at offset k (1 to 4, never past the end).
size_t LegacyCharLength(LegacyCharset charset, std::string_view codes, size_t k);
// Appends one character's Shift_JIS text (best-fit folded; the substitute
// when it has none).
void AppendLegacyAsSjis(LegacyCharset charset, std::string_view character, std::string& out);

}  // namespace voranaocx::pdf
