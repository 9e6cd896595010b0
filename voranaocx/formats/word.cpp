/*
 * Hands the input's open file to a temporary Word converter.
 */
#include "voranaocx/formats/format_table.h"
#include "voranaocx/formats/word_converter.h"

namespace voranaocx {

std::string ConvertWord(const ConverterInput& input) { return CWordConverter().Convert(input.file); }

}  // namespace voranaocx
