// Unicode (BMP) values to Shift_JIS (code page 932), through one table built
// once from iconv, so that each character of a page costs a lookup.
#pragma once

#include <cstdint>
#include <string>

namespace voranaocx::pdf {

// The code page 932 code of a UTF-16 value: below 0x100 a single byte,
// otherwise a lead and trail byte pair; 0 when there is none.
uint16_t UnicodeToSjis(uint16_t unicode);
// Appends a Shift_JIS code as one byte (below 0x100) or two.
inline void AppendSjisCode(uint16_t code, std::string& out) {
  if (code >= 0x100) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

}  // namespace voranaocx::pdf
