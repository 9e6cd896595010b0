// The predefined CMaps of the Chinese and Korean collections whose codes are
// those of a national character set (GBK-EUC-H, B5pc-H, KSCms-UHC-H, ...):
// their characters are read through iconv, not through CID tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voranaocx::pdf {

enum class LegacyCharset : unsigned char { kNone, kEucCn, kGbk, kGb18030, kBig5, kBig5Hkscs, kEucTw, kEucKr, kUhc, kJohab };

// The character set of a CMap name, kNone for the others.
LegacyCharset LegacyCharsetOf(std::string_view cmapName);
// The bytes of the character starting at offset k (1 to 4, never past the end).
size_t LegacyCharLength(LegacyCharset charset, std::string_view codes, size_t k);
// Appends one character's Shift_JIS text (best-fit folded; the substitute
// when it has none).
void AppendLegacyAsSjis(LegacyCharset charset, std::string_view character, std::string& out);

}  // namespace voranaocx::pdf
