// Guesses which Japanese character code a text is written in.
#pragma once

#include <string_view>

#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

// The code of text by the reader's rules, tried in order: byte-order marks,
// XML and HTML declarations, a clean UTF-8 start, then a scan for JIS escapes
// and for byte pairs that only Shift_JIS or only EUC-JP can form.
TextCode DetectCode(std::string_view text);

}  // namespace voranaocx
