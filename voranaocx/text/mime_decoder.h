// Turns a MIME message (a saved mail, a web archive) into readable Shift_JIS
// text: the header blocks with their encoded words decoded, the text parts
// decoded from their transfer encoding and converted from their charset,
// attachments reduced to their headers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voranaocx {

// A stretch of the decoded message in Shift_JIS with CR LF line ends: the
// body of one HTML part (markup), or header blocks, delimiters and other
// bodies (plain text).
struct MimeText {
  std::string text;
  bool markup = false;
};

class CMimeDecoder {
 public:
  // Appends the decoded message to out; false, with out untouched, when the
  // text is no MIME message ("MIME-Version" not within its first 4000 bytes).
  static bool Decode(std::string_view text, std::string& out);
  // The same, as stretches in message order.
  static bool Decode(std::string_view text, std::vector<MimeText>& out);
  // A saved mail: the text opens with a header block (after blank lines)
  // that holds a MIME-Version field.
  static bool IsMail(std::string_view text);
};

}  // namespace voranaocx
