#include "voranaocx/formats/excel_converter.h"
#include "voranaocx/formats/format_table.h"

namespace voranaocx {

std::string ConvertExcel(const ConverterInput& input) { return CExcelConverter().Convert(input.file); }

}  // namespace voranaocx
