// The transfer encodings of mail: Base64, quoted-printable and the encoded
// words of header fields.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// Standard alphabet; line ends and other foreign bytes are skipped, "=" ends.
void DecodeBase64(std::string_view in, std::string& out);
// "=" and two hexadecimal digits give a byte, "=" before a line end joins the
// lines, decoded CR bytes are dropped, and every line end is written CR LF.
void DecodeQuotedPrintable(std::string_view in, std::string& out);
// One header line with its encoded words ("=?charset?B?...?=" or "?Q?")
// decoded to the bytes of their charset; blanks between two encoded words
// are dropped, other text is copied.
void DecodeHeaderLine(std::string_view line, std::string& out);

}  // namespace voranaocx
