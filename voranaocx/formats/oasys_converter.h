// Oasys documents: "oas" files of JIS pairs with slash controls, and the
// 16-bit Shift_JIS text of "oa2" record files and "oa3" compound files.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class COasysConverter {
 public:
  // The extension (lower case, without the dot) chooses the layout.
  std::string Convert(platform::File& file, std::string_view extension);
  // An "oas" file's bytes.
  static std::string OasText(std::string_view content);
  // The text record of an "oa2" file; empty when it has none.
  static std::string Oa2TextRecord(std::string_view content);
  // Decodes the 16-bit text of "oa2" and "oa3" files.
  static std::string UnitText(std::string_view text);
};

}  // namespace voranaocx
