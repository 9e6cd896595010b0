// The transfer encodings of mail: Base64, quoted-printable and the encoded
// words of header fields.
#pragma once

#include <string>
#include <string_view>

#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

// Standard alphabet; line ends and other foreign bytes are skipped, "=" ends.
void DecodeBase64(std::string_view in, std::string& out);
// "=" and two hexadecimal digits give a byte, "=" before a line end joins the
// lines, decoded CR bytes are dropped, and every line end is written CR LF.
void DecodeQuotedPrintable(std::string_view in, std::string& out);
// The code a MIME charset name stands for (ASCII counts as Shift_JIS);
// kDetect for a name it does not know.
TextCode CodeOfCharset(std::string_view charset);
// One header line in Shift_JIS: its encoded words ("=?charset?B?...?=" or
// "?Q?") decoded and converted from their charset (detected when unknown),
// other text converted from plainCode; blanks between two encoded words are
// dropped.
void DecodeHeaderLine(std::string_view line, TextCode plainCode, std::string& out);

}  // namespace voranaocx
