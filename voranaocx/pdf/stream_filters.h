// The stream decoders: FlateDecode (zlib), ASCII85Decode and the PNG "Up"
// predictors. Output never grows beyond the given limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voranaocx::pdf {

// Inflates a zlib stream into out. A stream cut short or damaged keeps what
// inflated before the fault (a diagnostic line goes to standard error);
// false only when nothing at all could be inflated.
bool Inflate(std::string_view in, std::string& out, size_t limit);
// ASCII base-85 up to "~>"; false on a character outside the alphabet.
bool DecodeAscii85(std::string_view in, std::string& out);
// Undoes the PNG predictors with one byte per pixel (what cross-reference
// streams use): rows of a filter byte and columns bytes; None, Sub, Up,
// Average and Paeth rows are rebuilt, rows with another filter byte are left
// as zero bytes.
std::string UndoPngPredictor(std::string_view in, size_t columns);

}  // namespace voranaocx::pdf
