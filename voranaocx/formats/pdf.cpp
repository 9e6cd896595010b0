#include "voranaocx/formats/format_table.h"
#include "voranaocx/pdf/pdf_reader.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {

std::string ConvertPdf(const ConverterInput& input) { return pdf::CPdfReader().Convert(ReadWholeOpenFile(input.file)); }

}  // namespace voranaocx
