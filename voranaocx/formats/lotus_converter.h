// Lotus 1-2-3 worksheets: the cells of the record stream as tab-separated
// rows, labels as written, numbers after the cell's format byte.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class CLotusConverter {
 public:
  std::string Convert(platform::File& file);
  // The text of a worksheet file's bytes.
  static std::string WorksheetText(std::string_view content);
};

}  // namespace voranaocx
