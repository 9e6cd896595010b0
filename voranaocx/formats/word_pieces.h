// The piece table of Word 97 and later: where each run of the document's
// text lies in the "WordDocument" stream, and whether it is stored in 8 or
// 16 bits per character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voranaocx {

// The text of every piece in order, as Shift_JIS, read through the piece
// table at clxOffset (clxSize bytes) of table. Nothing when the table holds
// a block of an unknown type; the empty text when it has no piece list.
// Extraction stops before a piece that lies outside document or would make
// the text as long as document itself.
std::optional<std::string> PieceTableText(std::string_view document, std::string_view table, uint32_t clxOffset,
                                          uint32_t clxSize);

}  // namespace voranaocx
