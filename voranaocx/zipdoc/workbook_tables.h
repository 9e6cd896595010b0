// What a workbook's sheets need to be written: shared strings, the number
// format of each cell style, the sheet names and the date system, read
// from the workbook's parts before any sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "voranaocx/numbers/number_format.h"
#include "voranaocx/zipdoc/string_list.h"

namespace voranaocx {

class CWorkbookTables {
 public:
  // "xl/sharedStrings.xml": the text of each "si" (its "t" elements, not the
  // phonetic guides in "rPh"), as Shift_JIS.
  void ReadSharedStrings(std::string_view xml);
  // "xl/styles.xml": custom formats ("numFmt") and the format of each cell
  // style ("xf" in "cellXfs").
  void ReadStyles(std::string_view xml);
  // "xl/workbook.xml": the sheet names in order, and the date system.
  void ReadWorkbook(std::string_view xml);

  // Shared string number index; nothing when there is none.
  std::optional<std::string_view> SharedString(size_t index) const;
  // The number format of cell style index; nothing for a style the workbook
  // does not define.
  std::optional<NumberFormat> CellFormat(size_t styleIndex) const;
  // "[name]" CR LF of the n-th sheet (from 1); empty when there is none.
  std::string_view SheetHeader(size_t n) const;
  bool Uses1904Dates() const { return date1904_; }

 private:
  CStringList sharedStrings_;
  std::vector<uint32_t> cellFormatIds_;
  std::unordered_map<uint32_t, NumberFormat> customFormats_;
  CStringList sheetHeaders_;
  bool date1904_ = false;
};

// The decimal number at the start of text; fallback when there is none.
uint32_t LeadingNumber(std::string_view text, uint32_t fallback = 0);

}  // namespace voranaocx
