// Matsu documents: 16-bit units of JIS characters, single bytes and layout
// codes after a header whose identifier gives the text offset, the line
// width and the tab width. Lines are wrapped at the document's width.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class CMatsuConverter {
 public:
  std::string Convert(platform::File& file);
  // The text of a document's bytes; a file of no known layout as it is.
  static std::string DocumentText(std::string_view content);
};

}  // namespace voranaocx
