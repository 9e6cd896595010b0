/*
 * Passes an open file to a converter built for that call; Ichitaro and Oasys also get the
 * extension, which picks the decoder, while Matsu's layout comes from its header.
 */
#include "voranaocx/formats/format_table.h"
#include "voranaocx/formats/jtd_converter.h"
#include "voranaocx/formats/matsu_converter.h"
#include "voranaocx/formats/oasys_converter.h"

namespace voranaocx {

std::string ConvertIchitaro(const ConverterInput& input) { return CJtdConverter().Convert(input.file, input.extension); }
std::string ConvertOasys(const ConverterInput& input) { return COasysConverter().Convert(input.file, input.extension); }
std::string ConvertMatsu(const ConverterInput& input) { return CMatsuConverter().Convert(input.file); }

}  // namespace voranaocx
