// Turns a MIME message (a saved mail, a web archive) into readable text: the
// header blocks with their encoded words decoded, the text parts decoded
// from their transfer encoding, attachments reduced to their headers.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

class CMimeDecoder {
 public:
  // Appends the decoded message to out; false, with out untouched, when the
  // text is no MIME message ("MIME-Version" not within its first 4000 bytes).
  static bool Decode(std::string_view text, std::string& out);
};

}  // namespace voranaocx
