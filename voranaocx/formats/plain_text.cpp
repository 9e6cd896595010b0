#include "voranaocx/formats/format_table.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {

std::string ConvertPlainText(const ConverterInput& input) { return CTextReader::Read(input.file, {}); }

}  // namespace voranaocx
