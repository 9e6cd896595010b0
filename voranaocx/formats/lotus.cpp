/*
 * Hands the input's open file to a Lotus converter built per call.
 */
#include "voranaocx/formats/format_table.h"
#include "voranaocx/formats/lotus_converter.h"

namespace voranaocx {

std::string ConvertLotus(const ConverterInput& input) { return CLotusConverter().Convert(input.file); }

}  // namespace voranaocx
