// How the text between tags is written out: double-byte characters whole,
// named entities and character references ("&#29031;", "&#x7167;")
// replaced, line ends dropped (or kept, in preformatted text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voranaocx {

// Appends run to out; returns the last character written (a double-byte
// character as lead byte * 256 + trail byte), or 0 when nothing was.
uint16_t AppendTextRun(std::string_view run, std::string& out, bool keepLineEnds);

// The first character of text in the same form; 0 for an empty text.
uint16_t FirstCharacter(std::string_view text);

}  // namespace voranaocx
