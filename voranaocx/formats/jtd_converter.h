// Ichitaro documents. The newer format is a compound file whose
// "DocumentText", "LayoutBoxText" and "Footnote" streams hold text blocks
// of big-endian UTF-16 with embedded controls; the older one is a container
// of fixed-size blocks holding Shift_JIS text with control bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class CJtdConverter {
 public:
  // The extension (lower case, without the dot) chooses the decoder.
  std::string Convert(platform::File& file, std::string_view extension);
  // The text blocks of one stream of the newer format; nothing without its
  // signature. Rubies come out as the base text and the reading in brackets.
  static std::string NewerStreamText(std::string_view stream);
  // The text stream of an older container, decoded.
  static std::string OlderDocumentText(std::string_view content);
};

}  // namespace voranaocx
