// Excel binary workbooks (Excel 97 and later, and as far as their records
// agree, Excel 5/95 and older): each sheet's name in brackets, then its
// cells row by row with tabs by column, numbers after their cell formats,
// booleans and error values by name, and the texts of comments and text
// boxes.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class CExcelConverter {
 public:
  // The "Workbook" or "Book" stream of a compound file, or a file that is a
  // bare record stream.
  std::string Convert(platform::File& file);
  // The text of a record stream.
  static std::string StreamText(std::string_view stream);
};

}  // namespace voranaocx
