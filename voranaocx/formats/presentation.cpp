/*
 * Hands the input's open file to a temporary PowerPoint converter.
 */
#include "voranaocx/formats/format_table.h"
#include "voranaocx/formats/ppt_converter.h"

namespace voranaocx {

std::string ConvertPowerPoint(const ConverterInput& input) { return CPptConverter().Convert(input.file); }

}  // namespace voranaocx
